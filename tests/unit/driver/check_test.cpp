// --check: the warnings about silent traps, and the exit status.
#include "driver/check.h"

#include <gtest/gtest.h>

#include "ast/stmt.h"
#include "driver/driver.h"
#include "lexer/lexer.h"
#include "parser/parse_tables.h"
#include "parser/program.h"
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

// Shared variables are meant to be shared, except where a procedure
// overwrites what its caller is still using: the variable of a FOR loop
// that calls it, or any variable of a procedure that calls itself.
TEST(CheckTraps, ProcedureOverwritingAVariableItsCallerStillUses) {
  struct Case {
    const char* script;
    Lines warnings;
  };
  const Case cases[] = {
      // The loop variable of the caller, changed by the called SUB.
      {"FOR i = 1 TO 3\n  greet\nNEXT i\n"
       "SUB greet\n  FOR i = 1 TO 2: PRINT i: NEXT i\nEND SUB\n",
       {"5: warning: SUB greet assigns i, the variable of a FOR loop in the main program that "
        "calls it: variables are shared, so the loop's count changes; write LOCAL i in the "
        "procedure"}},
      // The same with LOCAL, or with the call outside the loop: no harm.
      {"FOR i = 1 TO 3\n  greet\nNEXT i\n"
       "SUB greet\n  LOCAL i\n  FOR i = 1 TO 2: PRINT i: NEXT i\nEND SUB\n",
       {}},
      {"i = 5\ngreet\nPRINT i\nSUB greet\n  FOR i = 1 TO 3: NEXT\nEND SUB\n", {}},
      // A counter or total that the procedure only adds to is shared on purpose.
      {"moves = 0\nFOR i = 1 TO 3\n  move\nNEXT\nPRINT moves\n"
       "SUB move\n  moves = moves + 1\n  total += 2\n  INC count\nEND SUB\n",
       {}},
      // A procedure that calls itself, directly or through another.
      {"walk 3\nSUB walk(n)\n  IF n = 0 THEN EXIT SUB\n  FOR k = 1 TO 2\n"
       "    step_on n - 1\n  NEXT k\nEND SUB\nSUB step_on(m)\n  walk m\nEND SUB\n",
       {"4: warning: SUB walk calls itself and assigns k without LOCAL: each call changes the k "
        "of the calls still running; write LOCAL k in the procedure"}},
      {"PRINT fact(4)\nFUNCTION fact(n)\n  count = count + 1\n"
       "  IF n < 2 THEN RETURN 1\n  RETURN n * fact(n - 1)\nEND FUNCTION\n",
       {}},
      // A FUNCTION's own name set as its result is no call of itself.
      {"PRINT twice(2)\nFUNCTION twice(n)\n  r = n * 2\n  twice = r\nEND FUNCTION\n", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(traps(c.script), c.warnings) << c.script;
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
