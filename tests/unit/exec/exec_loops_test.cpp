// Loops over script arrays and the limits of the control stacks, run
// through the executor on parsed programs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ast/stmt.h"
#include "eval/variables.h"
#include "exec/exec_statement.h"
#include "exec/runtime.h"
#include "lexer/lexer.h"
#include "parser/parser.h"
#include "parser/program.h"
#include "platform/platform.h"
#include "support/script_run.h"

namespace tarvel {
namespace {

// Parses and runs a program after `setup` has prepared the run's tables;
// returns what it printed.
std::string run(const std::string& text, const std::function<void()>& setup = [] {}) {
  return testing::run_script_text(text, {.reset = true, .setup = setup});
}

// A variable the run never assigned reads as empty text here, which is how the tests below tell
// that a line was not reached.
std::string var(const std::string& name) { return var_storage_text(var_slot(name)); }

// The upper bound follows from the number of values: lb 5 with three values gives the bounds 5 to
// 7. dim_array must run first, because find looks up the entry it creates.
void dim_numbers(const std::string& name, int lb, std::initializer_list<double> values) {
  ASSERT_TRUE(dim_array(exec_state().arrays, name, 1, lb, lb + static_cast<int>(values.size()) - 1));
  exec_state().arrays.find(name)->numbers.assign(values);
}

void dim_texts(const std::string& name, std::initializer_list<std::string> values) {
  ASSERT_TRUE(dim_array(exec_state().arrays, name, 1, 0, static_cast<int>(values.size()) - 1));
  exec_state().arrays.find(name)->texts.assign(values);
}

class ExecLoopsTest : public ::testing::Test {
 protected:
  void TearDown() override { reset_run_state(); }
};

TEST_F(ExecLoopsTest, ForInVisitsEveryElementInOrder) {
  // n has no starting value in the script and still counts to 3, one per element. The sum is 10 +
  // 20 + 2.5 = 32.5, and x keeps the last element after the loop.
  run("s = 0\nFOR x IN a\ns = s + x\nn = n + 1\nNEXT\nt$ = \"\"\nFOR w$ IN b$\nt$ = t$ + w$\nNEXT\n",
      [] {
        dim_numbers("a", 5, {10, 20, 2.5});
        dim_texts("b$", {"p", "q", "r"});
      });
  EXPECT_EQ(var("s"), "32.5");
  EXPECT_EQ(var("n"), "3");
  EXPECT_EQ(var("x"), "2.5");
  EXPECT_EQ(var("t$"), "pqr");
  // A finished loop must take its own entries off both stacks, or later loops would start nearer
  // the nesting limit.
  EXPECT_TRUE(exec_state().for_stack.empty());
  EXPECT_TRUE(exec_state().loop_stack.empty());
}

TEST_F(ExecLoopsTest, ForInOverEmptyArraySkipsTheBody) {
  // An upper bound of -1 under a lower bound of 0 makes a dimensioned array with no elements,
  // which is not the error of a missing array.
  run("FOR x IN a\nhit = 1\nNEXT\nafter = 1\n",
      [] { ASSERT_TRUE(dim_array(exec_state().arrays, "a", 1, 0, -1)); });
  EXPECT_EQ(var("hit"), "");
  EXPECT_EQ(var("after"), "1");
}

TEST_F(ExecLoopsTest, ForInWorksWithBreakAndContinue) {
  // 1 is added, 2 is skipped, 3 is added and 4 leaves the loop before the sum: s is 1 + 3 = 4, and
  // x stays at the element that broke out.
  run("FOR x IN a\nIF x = 2 THEN CONTINUE\nIF x = 4 THEN BREAK\ns = s + x\nNEXT\n",
      [] { dim_numbers("a", 0, {1, 2, 3, 4, 5}); });
  EXPECT_EQ(var("s"), "4");
  EXPECT_EQ(var("x"), "4");
}

TEST_F(ExecLoopsTest, ForInErrorsHaltTheRun) {
  struct Case {
    const char* loop;
    const char* message;
  };
  const Case cases[] = {
      {"FOR x IN nope", "Array not dimensioned in FOR IN: nope\n"},
      {"FOR x IN m", "FOR IN only supports 1D arrays: m\n"},
      {"FOR x IN b$", "Type mismatch in FOR IN: x and b$\n"},
      {"FOR x$ IN a", "Type mismatch in FOR IN: x$ and a\n"},
  };
  for (const Case& c : cases) {
    // The assignment after NEXT tells a halt from a skipped loop: an error that only skipped the
    // body would still set it.
    const std::string printed = run(std::string(c.loop) + "\nNEXT\nafter = 1\n", [] {
      dim_numbers("a", 0, {1});
      dim_texts("b$", {"p"});
      ASSERT_TRUE(dim_array(exec_state().arrays, "m", 2, 0, 1, 0, 1));
    });
    EXPECT_EQ(printed, c.message) << c.loop;
    EXPECT_TRUE(halted()) << c.loop;
    EXPECT_EQ(var("after"), "") << c.loop;
  }
}

// n nested copies of head ... tail around an assignment.
std::string nested(int n, const std::string& head, const std::string& tail) {
  // The head may span several lines, as SELECT CASE with its CASE does. The assignment sits in the
  // innermost body, so it runs only when all n levels could be opened.
  std::string text;
  for (int i = 0; i < n; ++i) text += head + "\n";
  text += "inner = 1\n";
  for (int i = 0; i < n; ++i) text += tail + "\n";
  return text;
}

TEST_F(ExecLoopsTest, FullControlStacksHaltWithAMessage) {
  EXPECT_EQ(run(nested(256, "FOR i = 1 TO 1", "NEXT")), "");
  EXPECT_EQ(var("inner"), "1");
  // WHILE 1 has no end of its own. The run finishes only because the 257th head halts it, before
  // the assignment, so inner stays empty.
  EXPECT_EQ(run(nested(257, "WHILE 1", "WEND")), "Runtime error: Loops nested too deep (max 256)\n");
  EXPECT_EQ(var("inner"), "");
  EXPECT_EQ(run(nested(64, "SELECT CASE 1\nCASE 1", "END SELECT")), "");
  EXPECT_EQ(run(nested(65, "SELECT CASE 1\nCASE 1", "END SELECT")),
            "Runtime error: SELECT CASE nesting too deep (max 64)\n");
}

}  // namespace
}  // namespace tarvel
