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

// The direction of STEP decides what "past" means: 1 TO 10 is past its limit when stepping by -1,
// while 3 TO 1 is not. The limit 0 + 1 equals the start, so reading just its leading 0 would give
// a false warning. The loop over v starts at a variable holding 5 and gets no warning, since its
// start is not a literal.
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

// Where a variable without $ is given a text: READ when every DATA item
// is a text, LINE INPUT #, a call passing a text. The text reads back as
// a number, and the warning says so; keyboard INPUT and mixed DATA keep
// the plain warning, and a variable declared AS STRING gets none.
TEST(CheckTraps, TextStoredInAVariableWithoutDollar) {
  struct Case {
    const char* script;
    Lines warnings;
  };
  const std::string stored = " has no $ in its name, so it holds numbers: the text that ";
  const std::string plain =
      "3: warning: = between a text and a number compares texts, and a number's text is empty, "
      "so this is always false unless the text is empty: compare VAL(text) with the number, or "
      "the text with a text in quotes (\"5\")";
  const Case cases[] = {
      {"OPEN \"a.txt\" FOR INPUT AS #1\nLINE INPUT #1, l\nIF l = \"end\" THEN PRINT 1\n",
       {"3: warning: l" + stored +
        "LINE INPUT # stores in it reads back as a number (0 for a word), so this = with a text "
        "is always false; to keep a text, name it l$"}},
      {"LINE INPUT \"Say: \"; w\nIF w <> \"hi\" THEN PRINT 1\n",
       {"2: warning: w" + stored +
        "LINE INPUT stores in it reads back as a number (0 for a word), so this <> with a text "
        "is always true; to keep a text, name it w$"}},
      {"n$ = \"a\"\nshow n$\nshow 5\nSUB show(p)\n  PRINT LEN(p)\nEND SUB\n",
       {"5: warning: p" + stored +
        "the call of show stores in it reads back as a number (0 for a word), so LEN gives 0; to "
        "keep a text, name it p$"}},
      {"DATA \"a\", 2\nREAD x\nIF x = \"a\" THEN PRINT 1\n", {plain}},
      {"INPUT x\nx = x + 1\nIF x = \"a\" THEN PRINT 1\n", {plain}},
      {"DIM s AS STRING\nDATA \"a\"\nREAD s\nIF s = \"a\" THEN PRINT LEN(s)\n", {}},
      {"show 5\nSUB show(p)\n  PRINT LEN(p)\nEND SUB\n", {}},
      // A number's text is empty, so = "" is always true.
      {"x = 1\nPRINT x\nIF x = \"\" THEN PRINT 1\n",
       {"3: warning: = between a text and a number compares texts, and a number's text is empty, "
        "so this is always true: compare VAL(text) with the number, or the text with a text in "
        "quotes (\"5\")"}},
  };
  for (const Case& c : cases) EXPECT_EQ(traps(c.script), c.warnings) << c.script;
}

// INPUT, LINE INPUT and their # forms give a text only to a name ending
// in $: one declared AS STRING without it gets a number. OPEN ... FOR
// INPUT names no variable, and other declarations are no trap.
TEST(CheckTraps, InputIntoAVariableDeclaredAsString) {
  struct Case {
    const char* script;
    Lines warnings;
  };
  const auto warning = [](int line, const std::string& var, const std::string& statement) {
    return std::to_string(line) + ": warning: " + var + " is declared AS STRING, yet " + statement +
           " reads a number into it: " + statement +
           " gives a text only to a name that ends in $, so a word gives 0; name it " + var + "$";
  };
  const Case cases[] = {
      {"DIM who AS STRING\nINPUT who\nINPUT; \"Again\", n, who\n",
       {warning(2, "who", "INPUT"), warning(3, "who", "INPUT")}},
      {"DIM t AS STRING: DIM f(2, 2)\n10 LINE INPUT ; t\nx: IF 1 THEN INPUT #f(1, 2), n, t ELSE LINE INPUT #1, t\n",
       {warning(2, "t", "LINE INPUT"), warning(3, "t", "INPUT #"), warning(3, "t", "LINE INPUT #")}},
      {"DIM s$ AS STRING\nDIM n AS INTEGER\nINPUT s$, n\nOPEN \"a\" FOR INPUT AS #1\n"
       "INPUT #1, s$\nDIM t AS STRING\nREAD t\nDATA \"x\"\n",
       {}},
  };
  for (const Case& c : cases) EXPECT_EQ(traps(c.script), c.warnings) << c.script;
}

// The most arguments of a built-in come from its catalogue row: optional
// ones count, any number for MAX and its kind, none for DATE$.
TEST(CheckTraps, SurplusArgumentsOfBuiltIns) {
  EXPECT_EQ(traps("a$ = \"x\"\nPRINT MID$(a$, 1, 2, 3); MAX(1, 2, 3, 4, 5); DATE$(1)\n"
                  "PRINT INSTR(1, a$, \"x\"); IIF(1, 2, 3); SUM(1, 2, 3, 4); HEX$(255, 4)\n"),
            (Lines{"2: warning: MID$ takes at most 3 arguments but this call gives 4 arguments: "
                   "the last one is ignored without a message",
                   "2: warning: DATE$ takes no arguments but this call gives 1 argument: it is "
                   "ignored without a message"}));
}

TEST(CheckScript, ExitStatusOneOnlyForSyntaxErrors) {
  testing::TempFolder folder;
  auto run = [&](const std::string& text) {
    CommandLine c;
    c.check_only = true;
    // Each run overwrites the same c.tvs, so the path built further down fits both runs.
    c.script_path = folder.write("c.tvs", text);
    platform::recording_console_start();
    // Throws away error text recorded earlier, so that what is taken after the run belongs to this
    // run alone.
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
  // A valid script that earns a warning still exits with 0. The empty console shows that the loop
  // did not run, because its body would have printed 2 once.
  const auto [ok_code, ok_console, ok_errors] = run("FOR i = 2 TO 1\nPRINT i\nNEXT\n");
  EXPECT_EQ(ok_code, 0);
  EXPECT_EQ(ok_console, "");
  EXPECT_NE(ok_errors.find(file + ":1: warning: FOR i"), std::string::npos);
}

}  // namespace
}  // namespace tarvel
