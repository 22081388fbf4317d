// The shape of prompt lines: how many blocks a text leaves open, and
// whether a line is a bare expression whose value is printed.
#include "driver/entry_shape.h"

#include <gtest/gtest.h>

#include <string_view>

#include "lexer/lexer.h"
#include "parser/parse_tables.h"
#include "parser/program.h"
#include "platform/platform.h"

namespace tarvel {
namespace {

struct BlockCase {
  std::string_view text;
  int open;
};

TEST(EntryShape, OpenBlocks) {
  constexpr BlockCase kCases[] = {
      {"PRINT 1\n", 0},
      {"IF x THEN\n", 1},
      {"IF x THEN PRINT 1: PRINT 2\n", 0},  // single-line IF, colons included
      {"IF x THEN PRINT 1 ELSE PRINT 2\n", 0},
      {"IF x THEN\nELSEIF y THEN\nELSE\n", 1},
      {"IF x THEN\nEND IF\n", 0},
      {"IF x THEN\nENDIF\n", 0},
      {"FOR i = 1 TO 3\n", 1},
      {"FOR i = 1 TO 3: PRINT i: NEXT\n", 0},
      {"FOR i = 1 TO 3\nFOR j = 1 TO 3\nNEXT j\n", 1},
      {"FOR i = 1 TO 3\n  EXIT FOR\n", 1},
      {"WHILE x\n", 1},
      {"WHILE x: WEND\n", 0},
      {"DO WHILE x\n", 1},
      {"DO\nLOOP UNTIL x\n", 0},
      {"SELECT CASE x\nCASE 1\n", 1},
      {"SELECT CASE x\nEND SELECT\n", 0},
      {"SUB s(a)\n", 1},
      {"SUB s(a)\n  EXIT SUB\n", 1},
      {"SUB s(a)\nEND SUB\n", 0},
      {"FUNCTION f(a)\n  IF a THEN\n", 2},
      {"FUNCTION f(a)\nEND FUNCTION\n", 0},
      {"TYPE point\n  x\n", 1},
      {"TYPE point\nEND TYPE\n", 0},
      {"DIM p AS point\n", 0},
      {"PRINT \"FOR WHILE\"\n", 0},  // words in a text
      {"x = 1 ' FOR\n", 0},          // and in a comment
      {"again: FOR i = 1 TO 2\n", 1},
      {"NEXT\n", 0},  // a stray closer is the parser's to report
      {"NEXT\nFOR i = 1 TO 2\n", 1},
  };
  for (const BlockCase& c : kCases) EXPECT_EQ(open_blocks(c.text), c.open) << c.text;
}

struct ExpressionCase {
  std::string_view line;
  bool bare;
};

TEST(EntryShape, BareExpressions) {
  // A SUB and a FUNCTION defined earlier, as a session would have them.
  const TokenList tokens = tokenize("SUB show(a)\nEND SUB\nFUNCTION sq(n)\nEND FUNCTION\n");
  LabelTable labels;
  platform::recording_console_start();
  (void)parse_program(tokens, labels);
  platform::recording_console_stop();
  constexpr ExpressionCase kCases[] = {
      {"2 + 3", true},
      {"-4", true},
      {".5 + 1", true},
      {"\"text\"", true},
      {"(1 + 2) * 3", true},
      {"x", true},
      {"x * 21", true},
      {"x MOD 3", true},  // an operator word after a name
      {"x AND y", true},
      {"NOT x", true},
      {"LEFT$(\"hello\", 2)", true},
      {"sq(4)", true},
      {"a(2) + 1", true},
      {"p.x", true},
      {"p.x * 2", true},
      {"TRUE", true},
      {"x = 5", false},
      {"x += 1", false},
      {"x++", false},
      {"a(2) = 9", false},
      {"a(1, 2) = 9", false},
      {"p.x = 6", false},
      {"MID$(s$, 2, 1) = \"Z\"", false},
      {"PRINT x", false},
      {"print x", false},
      {"LET y = 1", false},
      {"CALL show(1)", false},
      {"show 1", false},
      {"show", false},             // a SUB without arguments
      {"nosuch 5", false},         // the shape of a call: its run tells the SUB is missing
      {"nosuch other", false},
      {"10 PRINT x", false},       // a line number before a statement
      {"10", true},
      {"FOR i = 1 TO 3", false},
      {"END", false},
      {"again:", false},
  };
  for (const ExpressionCase& c : kCases) EXPECT_EQ(is_bare_expression(c.line), c.bare) << c.line;
  reset_parse_tables();
}

}  // namespace
}  // namespace tarvel
