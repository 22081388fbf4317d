// --check: the warnings about silent traps, and the exit status.
#include "driver/check.h"

#include <gtest/gtest.h>

#include "driver/driver.h"
#include "lexer/lexer.h"
#include "parser/parse_tables.h"
#include "parser/program.h"
#include "parser/stmt.h"
#include "platform/platform.h"
#include "temp_folder.h"

namespace tarvel {
namespace {

// "LINE: warning: text" for each warning about the script, as --check
// writes it after the file name.
std::vector<std::string> traps(const std::string& text) {
  platform::recording_console_start();
  const TokenList tokens = tokenize(text);
  LabelTable labels;
  const auto program = parse_program(tokens, labels);
  std::vector<std::string> out;
  for (const CheckWarning& w : find_traps(text, tokens, *program))
    out.push_back(std::to_string(w.line) + ": warning: " + w.text);
  platform::recording_console_stop();
  data_expr_list().clear();
  reset_parse_tables();
  return out;
}

using Lines = std::vector<std::string>;

TEST(CheckTraps, NamesThatABuiltInHides) {
  EXPECT_EQ(traps("FUNCTION Len(x)\n  RETURN 1\nEND FUNCTION\n"
                  "SUB mid$(a$)\nEND SUB\n"
                  "DIM sum(3), total(3)\n"
                  "IF 1 THEN DIM max(2)\n"),
            (Lines{"1: warning: FUNCTION Len is hidden by the built-in function len: calls reach "
                   "the built-in; choose another name",
                   "4: warning: SUB mid$ is hidden by the built-in function mid$: calls reach the "
                   "built-in; choose another name",
                   "6: warning: array sum is hidden by the built-in function sum: calls reach the "
                   "built-in; choose another name",
                   "7: warning: array max is hidden by the built-in function max: calls reach the "
                   "built-in; choose another name"}));
}

TEST(CheckTraps, ScalarNamesDifferingOnlyInCase) {
  EXPECT_EQ(traps("count = 1\nPRINT Count\nCOUNT++\nPRINT count\n"),
            (Lines{"2: warning: Count and count are two different variables (variable names are "
                   "case-sensitive)",
                   "3: warning: COUNT and count are two different variables (variable names are "
                   "case-sensitive)"}));
  // Keywords, built-ins, arrays, procedures, fields, labels, TYPEs, DATA
  // items and dictionaries are not case-sensitive or not scalars.
  EXPECT_EQ(traps("TYPE Pt\n  x\nEND TYPE\nDIM p AS pt\np.x = 1: PRINT p.X\n"
                  "DIM a(3): a(1) = 2: PRINT UBOUND(A)\n"
                  "Print LEN(\"x\"): print len(\"y\")\n"
                  "top:\nIF 0 THEN GOTO top\nGOTO Top2\nTop2:\n"
                  "DATA red, Red\nDICT Prices: DSET prices, \"a\", 1\n"
                  "SUB Show\nEND SUB\nshow: CALL SHOW\n"),
            Lines{});
}

TEST(CheckTraps, ProcedureAssigningACallersVariable) {
  EXPECT_EQ(traps("i = 5\n"
                  "greet\n"
                  "PRINT i, total\n"
                  "SUB greet\n"
                  "  LOCAL total\n"
                  "  FOR i = 1 TO 3\n"
                  "    total = total + i\n"
                  "  NEXT\n"
                  "END SUB\n"
                  "FUNCTION twice(n)\n"
                  "  n = n * 2\n"
                  "  RETURN n\n"
                  "END FUNCTION\n"
                  "n = twice(4)\n"),
            (Lines{"6: warning: SUB greet assigns i, which the main program also uses: variables "
                   "are shared; write LOCAL i in the procedure to keep its own"}));
  // A procedure that nobody calls, or whose variable the caller never uses.
  EXPECT_EQ(traps("x = 1\nSUB a\n  x = 2\nEND SUB\nSUB b\n  y = 1\nEND SUB\nb\n"), Lines{});
}

TEST(CheckTraps, ForWithLiteralStartPastItsLimit) {
  EXPECT_EQ(traps("FOR i = 10 TO 1\nNEXT\n"
                  "FOR j = 1 TO 10 STEP -1\nNEXT\n"
                  "FOR k = 3 TO 1 STEP -1\nNEXT\n"
                  "FOR m = 1 TO 0 + 1\nNEXT\n"
                  "n = 5\nFOR v = n TO 1\nNEXT\n"),
            (Lines{"1: warning: FOR i starts at 10, already past its limit 1, yet the body runs "
                   "once: the test is at NEXT",
                   "3: warning: FOR j starts at 1, already past its limit 10, yet the body runs "
                   "once: the test is at NEXT"}));
}

TEST(CheckScript, ExitStatusOneOnlyForSyntaxErrors) {
  testing::TempFolder folder;
  auto run = [&](const std::string& text) {
    CommandLine c;
    c.check_only = true;
    c.script_path = folder.write("c.tvs", text);
    platform::recording_console_start();
    platform::recording_errors_take();
    const int code = run_driver(c);
    const std::string console = platform::recording_console_take();
    const std::string errors = platform::recording_errors_take();
    platform::recording_console_stop();
    return std::make_tuple(code, console, errors);
  };
  const auto [bad_code, bad_console, bad_errors] = run("PRINT \"never\"\nx = )\n");
  EXPECT_EQ(bad_code, 1);
  EXPECT_EQ(bad_console, "Unexpected token in expression: ')'\n");
  const std::string file = folder.path() + "c.tvs";
  EXPECT_EQ(bad_errors, file + ":2: Unexpected token in expression: ')'\n" + file +
                            ": 1 syntax error(s), 0 warning(s)\n");
  const auto [ok_code, ok_console, ok_errors] = run("FOR i = 2 TO 1\nPRINT i\nNEXT\n");
  EXPECT_EQ(ok_code, 0);
  EXPECT_EQ(ok_console, "");
  EXPECT_NE(ok_errors.find(file + ":1: warning: FOR i"), std::string::npos);
}

}  // namespace
}  // namespace tarvel
