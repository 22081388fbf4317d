// What a scalar variable keeps for each way of giving it a value: a number
// is kept as its 16-digit rounding (so 0.1 + 0.2 stored equals 0.3), a
// complex number as its two rounded parts, a fraction as the pair its
// storage text reads back as, a boolean as true/false and a text as it is.
#include <gtest/gtest.h>

#include <string>

#include "eval/variables.h"
#include "support/script_run.h"

namespace tarvel {
namespace {

struct StoreCase {
  const char* statements;  // run first
  const char* name;        // the variable looked at
  const char* stored;      // its storage text afterwards
};

TEST(StoredValues, EveryWriteKeepsTheStoredForm) {
  const StoreCase cases[] = {
      // Numbers, by every statement that stores one.
      {"x = 0.1 + 0.2", "x", "0.3"},
      {"x = 1 / 3", "x", "0.3333333333333333"},
      {"x = 2 ^ 53 + 1", "x", "9007199254740992"},
      {"x = -1e300 * 1e10", "x", "-inf"},
      {"x = 0.1: x += 0.2", "x", "0.3"},
      {"x = 0.7: x *= 3", "x", "2.1"},
      {"x = 0.1: INC x, 0.2", "x", "0.3"},
      {"x = 0.3: DEC x, 0.1", "x", "0.2"},
      {"FOR x = 0 TO 0.25 STEP 0.1: NEXT", "x", "0.3"},
      {"y = 0.1 + 0.2: x = y", "x", "0.3"},
      {"x = 1: y = 0.1 + 0.2: SWAP x, y", "x", "0.3"},
      {"FUNCTION f()\n  f = 0.1 + 0.2\nEND FUNCTION\nx = f()", "x", "0.3"},
      {"x = VAL(\"0.30000000000000004\")", "x", "0.3"},
      {"DIM a(2)\na(1) = 0.1 + 0.2\nx = a(1)", "x", "0.3"},
      // Booleans.
      {"x = 1 = 1", "x", "true"},
      {"x = 2 < 1", "x", "false"},
      {"x = true: x += 1", "x", "1"},  // compound reads "true" as VAL does: 0
      // Fractions, also with members beyond 2^53 (kept as their text reads back).
      {"x = 6/8r", "x", "RAT:3/4"},
      {"x = 3/4r: x += 1", "x", "RAT:7/4"},
      {"x = 9007199254740993/3r", "x", "RAT:9007199254740992/3"},
      {"x = 123456789012345678/7r", "x", "RAT:123456789012345680/7"},
      // Complex numbers: both parts rounded.
      {"z = 0.1i + 0.2i", "z", "CPLX:0,0.3"},
      {"z = (0.1 + 0.2) + 1i", "z", "CPLX:0.3,1"},
      {"z = 0.1i: z += 0.2i", "z", "CPLX:0,0.3"},
      {"z = 0.7 + 0.7i: z *= 3", "z", "CPLX:2.1,2.1"},
      // Texts, also those that look like numbers, stay as written.
      {"s$ = \"0.30000000000000004\"", "s$", "0.30000000000000004"},
      {"s$ = \"1e5\"", "s$", "1e5"},
      {"s$ = \"true\"", "s$", "true"},
      {"s$ = \" 12\"", "s$", " 12"},
      {"s$ = \"RAT:1/0\"", "s$", "RAT:1/0"},
  };
  for (const StoreCase& c : cases) {
    clear_variables();
    testing::run_script_text(std::string(c.statements) + "\n");
    EXPECT_EQ(var_storage_text(var_slot(c.name)), c.stored) << c.statements;
  }
  clear_variables();
}

// The stored form is what later comparisons see.
TEST(StoredValues, StoredNumbersCompareAsTheirRounding) {
  clear_variables();
  EXPECT_EQ(testing::run_script_text("z = 0.1i + 0.2i: PRINT IMAG(z) = 0.3\n"
                                     "z = 0.1 + 0.2 + 2i: PRINT REAL(z) = 0.3\n"
                                     "x = 0.1 + 0.2: PRINT x = 0.3\n"
                                     "PRINT 0.1 + 0.2 = 0.3\n"),
            "{fg 10}true{colours 7,0}\n{fg 10}true{colours 7,0}\n{fg 10}true{colours 7,0}\n"
            "{fg 12}false{colours 7,0}\n");
  clear_variables();
}

}  // namespace
}  // namespace tarvel
