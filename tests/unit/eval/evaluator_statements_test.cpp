// Assignment, PRINT and INPUT statements run on small programs, with arrays
// made directly and the console recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ast/stmt.h"
#include "eval/evaluator.h"
#include "eval/variables.h"
#include "exec/exec_statement.h"
#include "exec/runtime.h"
#include "lexer/lexer.h"
#include "parser/program.h"
#include "platform/platform.h"
#include "support/script_run.h"
#include "text/number_text.h"

namespace tarvel {
namespace {

// Gives each test the same three arrays, no variables and colours 7 on 0, which the expected
// colour marks rely on.
class StatementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_run_state();
    clear_variables();
    current_fg = 7;
    current_bg = 0;
    ASSERT_TRUE(dim_array(exec_state().arrays, "a", 1, 0, 5));
    ASSERT_TRUE(dim_array(exec_state().arrays, "m", 2, 1, 2, 1, 3));
    ASSERT_TRUE(dim_array(exec_state().arrays, "t$", 1, 1, 3));
  }
  void TearDown() override {
    reset_run_state();
    batch_mode = false;
  }

  // Runs the program text on the tables SetUp made; returns what it printed.
  static std::string run(const std::string& text) {
    // Without this option turned off, the arrays from SetUp would not be sure to reach the
    // program; text_of also reads the variables after the run.
    return testing::run_script_text(text, {.reset = false});
  }

  static std::string text_of(const std::string& name) { return var_storage_text(var_slot(name)); }
};

TEST_F(StatementsTest, ElementAssignmentReadsAndWritesTheAddressedElement) {
  // Elements lie row by row: m has columns 1 to 3, so m(2, 3) is at (2 - 1) * 3 + (3 - 1) = 5. INC
  // m(1) gives one subscript for two dimensions and counts through the elements directly, so it
  // raises numbers[0] from -2 to -1. Compare m(1) = 0 in the next test, which is an error.
  run("a(2) = 4\na(2) += 5\nm(2, 3) = 7\nm(1, 1) -= 2\nt$(3) = \"x\"\nt$(3) += \"y\"\n"
      "INC a(2), 2.5\nDEC m(2, 3)\nINC m(1)\n");
  const ScriptArray& a = *exec_state().arrays.find("a");
  const ScriptArray& m = *exec_state().arrays.find("m");
  EXPECT_EQ(a.numbers[2], 11.5);
  EXPECT_EQ(m.numbers[5], 6.0);
  EXPECT_EQ(m.numbers[0], -1.0);
  EXPECT_EQ(exec_state().arrays.find("t$")->texts[2], "xy");
}

TEST_F(StatementsTest, EveryAssignmentErrorHaltsBeforeTheNextStatement) {
  // The wording depends on the statement as well as the mistake: an undimensioned b is told
  // differently by =, += and INC.
  const struct {
    const char* statement;
    const char* message;
  } cases[] = {
      {"b(3) = 1", "Subscripted variable not dimensioned: b"},
      {"b(3) += 1", "Array not dimensioned: b"},
      {"m(1) = 0", "Wrong number of dimensions for array: m"},
      {"a(6) = 0", "Subscript out of range: a"},
      {"a(9) += 1", "Subscript out of range: a"},
      {"a(1) = \"x\"", "Type mismatch: a"},
      {"t$(1) = 2", "Type mismatch: t$"},
      {"x = \"a\"", "Type mismatch: cannot assign string to numeric variable x"},
      {"n$ = 5", "Type mismatch: cannot assign number to string variable n$"},
      {"s$ -= \"b\"", "Type mismatch in -=: s$"},
      {"x &= \"b\"", "Type mismatch in &=: x"},
      {"x += \"b\"", "Type mismatch in +=: x"},
      {"t$(1) *= 2", "Type mismatch in *=: t$"},
      {"INC b(1)", "Invalid array in INC/DEC"},
      {"INC t$(1)", "Invalid array in INC/DEC"},
      {"INC a(-1)", "Subscript out of range in INC/DEC: a"},
      {"n$++", "Type mismatch in INC/DEC"},
      {"SWAP a, b$", "Type mismatch in SWAP: a, b$"},
      {"SWAP a, x", "Cannot SWAP whole array with scalar variable"},
      {"SWAP x, a(7)", "Subscript out of range in SWAP: a"},
  };
  for (const auto& c : cases) {
    // The previous case left the run halted, so the state is reset and the arrays are made again.
    // As the whole output is compared, a printed "after" would fail the case.
    reset_run_state();
    SetUp();
    EXPECT_EQ(run(std::string(c.statement) + "\nPRINT \"after\"\n"), std::string(c.message) + "\n")
        << c.statement;
  }
}

TEST_F(StatementsTest, SwapExchangesWholeArraysOrOneElement) {
  // The first SWAP exchanges shape along with contents: a becomes the 2 by 3 array with 9 at
  // offset 1, and m the one with indexes 0 to 5. The second SWAP therefore addresses the former a,
  // whose element 4 still holds 0; that goes to x, and 3 goes to m.
  run("a(1) = 5\nm(1, 2) = 9\nSWAP a, m\nx = 3\nSWAP x, m(4)\n");
  const ScriptArray& a = *exec_state().arrays.find("a");
  const ScriptArray& m = *exec_state().arrays.find("m");
  EXPECT_EQ(a.dims, 2);
  EXPECT_EQ(a.numbers.size(), 6u);
  EXPECT_EQ(a.numbers[1], 9.0);
  EXPECT_EQ(m.dims, 1);
  EXPECT_EQ(m.ub1, 5);
  EXPECT_EQ(m.numbers[4], 3.0);
  EXPECT_EQ(text_of("x"), "0");
}

TEST_F(StatementsTest, PrintColoursEachValueByKindAndReturnsToTheCurrentColours) {
  // Values other than texts change just the foreground: 10 for true, 12 for false, 13 for
  // fractions, 11 for complex numbers and 14 for plain numbers. A text sets both colours.
  EXPECT_EQ(run("PRINT 1 = 1; 1 = 2; 3/4r; 2i; 5; \"t\""),
            "{fg 10}true{colours 7,0}{fg 12}false{colours 7,0}{fg 13}3/4{colours 7,0}"
            "{fg 11}2i{colours 7,0}{fg 14}5{colours 7,0}{colours 7,0}t{colours 7,0}\n");
  // With foreground 0 a text is printed in 7 instead, and the colours then return to 0 on 1.
  current_fg = 0;
  current_bg = 1;
  EXPECT_EQ(run("PRINT \"t\";"), "{colours 7,1}t{colours 0,1}");
  current_fg = 7;
  current_bg = 0;
  // COLOR prints nothing itself. The text after it is still written in the current 7 on 0, not in
  // the yellow just chosen.
  EXPECT_EQ(run("PRINT COLOR(4, \"blue\"); SPC(2); COLOR(\"Yellow\"); \"x\""),
            "{colours 4,1}  {fg 14}{colours 7,0}x{colours 7,0}\n");
}

// TAB on the console moves the cursor (shown as {column C}, counted from 0).
TEST_F(StatementsTest, PrintPlacesItemsInZonesAndColumns) {
  const struct {
    const char* statement;
    const char* printed;
  } cases[] = {
      {"PRINT \"a\", \"b\"", "a             b\n"},
      {"PRINT \"abcdefghijklmn\", \"x\"", "abcdefghijklmn              x\n"},
      {"PRINT TAB(0); \"x\"", "{column 0}x\n"},
      {"PRINT \"abc\"; TAB(2); \"x\"", "abc\n{column 1}x\n"},
      {"PRINT TAB(5); \"x\"; TAB(85); \"y\"", "{column 4}x\n{column 4}y\n"},
      {"PRINT SPC(-3); \"x\"; SPC(2.9); \"y\"", "x  y\n"},
      {"PRINT TAB(70); \"\", \"z\"", "{column 69} z\n"},
      {"PRINT TAB(71); \"\", \"z\"", "{column 70}\nz\n"},
      {"PRINT \"x\";", "x"},
      {"PRINT", "\n"},
  };
  for (const auto& c : cases) {
    std::string printed = run(c.statement);
    std::string plain;
    // Drops the colour marks but keeps the column marks. Setting i to the closing brace lets the
    // loop's own step move past it.
    for (size_t i = 0; i < printed.size(); ++i) {
      if (printed[i] == '{' && printed.compare(i, 8, "{column ") != 0) {
        i = printed.find('}', i);
      } else {
        plain += printed[i];
      }
    }
    EXPECT_EQ(plain, c.printed) << c.statement;
  }
}

TEST_F(StatementsTest, PrintUsingFormatsEveryItemFromTheStartOfTheFormat) {
  // Each item begins the format again and nothing is put between them: " 3.14" and " 2.00", both
  // five wide.
  EXPECT_EQ(run("PRINT USING \"##.##\"; 3.14159; 2"), " 3.14 2.00\n");
}

TEST_F(StatementsTest, BatchInputGivesFixedAnswers) {
  // In batch mode neither the prompt nor a wait occurs; the numeric variable gets 1 and the text
  // variable "test". TearDown turns the mode off again.
  batch_mode = true;
  EXPECT_EQ(run("INPUT \"Age\"; n, s$"), "");
  EXPECT_EQ(text_of("n"), "1");
  EXPECT_EQ(text_of("s$"), "test");
}

}  // namespace
}  // namespace tarvel
