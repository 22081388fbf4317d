/*
 * Tests the numeric functions behind the script's maths, together with the conversion of doubles
 * to 32-bit counts. Failures are reported in two ways, a console message and a special result, so
 * printed_by captures the text while a lambda stores the value. The random generator keeps its
 * state between calls, which makes the order of the draws part of that test.
 */
#include "eval/math_lib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "eval/arg_rules.h"
#include "platform/platform.h"

namespace tarvel {
namespace {

// Runs f with the console recorded and returns what it printed.
template <typename F>
std::string printed_by(F f) {
  platform::recording_console_start();
  f();
  std::string text = platform::recording_console_take();
  platform::recording_console_stop();
  return text;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The floor comes before the range check, so 2147483647.9 still fits while 2147483648.0 does not.
// INT32_MIN is both a valid count and the answer for anything unrepresentable, including NaN.
TEST(ToCount, FloorsAndMapsTheUnrepresentableToTheSmallestInt) {
  EXPECT_EQ(to_count(2.9), 2);
  EXPECT_EQ(to_count(-0.5), -1);
  EXPECT_EQ(to_count(2147483647.9), 2147483647);
  EXPECT_EQ(to_count(-2147483648.0), INT32_MIN);
  EXPECT_EQ(to_count(2147483648.0), INT32_MIN);
  EXPECT_EQ(to_count(1e300), INT32_MIN);
  EXPECT_EQ(to_count(kNaN), INT32_MIN);
  EXPECT_EQ(to_count(-kInf), INT32_MIN);
}

TEST(MathLib, RoundingFamily) {
  EXPECT_EQ(math_sgn(0), 0);
  EXPECT_EQ(math_sgn(-3), -1);
  EXPECT_EQ(math_sgn(7.5), 1);
  EXPECT_TRUE(std::isnan(math_sgn(kNaN)));
  EXPECT_EQ(math_int(-2.5), -3);
  EXPECT_EQ(math_fix(-2.5), -2);
  EXPECT_EQ(math_ceil(-2.5), -2);
  EXPECT_EQ(math_ceil(2.1), 3);
  EXPECT_EQ(math_ceil(4), 4);
  EXPECT_EQ(math_frac(-2.75), -0.75);
  // Halves round away from zero. With decimals the value is scaled first: 0.125 * 100 = 12.5, then
  // 13, then 0.13. A negative decimal count acts as 0, so 1234.5 gives 1235. When scaling would
  // overflow, as in 1e300 with 20 decimals, the input comes back unchanged.
  EXPECT_EQ(math_round(2.5, 0), 3);
  EXPECT_EQ(math_round(-2.5, 0), -3);
  EXPECT_DOUBLE_EQ(math_round(0.125, 2), 0.13);
  EXPECT_EQ(math_round(1234.5, -2), 1235);
  EXPECT_EQ(math_round(1.5, 400), 1.5);  // more decimals than a double holds
  EXPECT_EQ(math_round(1e300, 20), 1e300);
}

TEST(MathLib, RemainderKeepsTheSignOfTheDividend) {
  EXPECT_EQ(math_remainder(7, 3), 1);
  EXPECT_EQ(math_remainder(-7, 3), -1);
  EXPECT_EQ(math_remainder(7.5, 2), 1.5);
  double r = 0;
  EXPECT_EQ(printed_by([&] { r = math_remainder(1, 0); }), "Division by zero in REMAINDER\n");
  EXPECT_TRUE(std::isnan(r));
}

// NaN fails the domain test for square root and logarithm just as a negative argument does. The
// square root gives 0 after its message, whereas the others give NaN.
TEST(MathLib, DomainErrorsPrintAndGiveTheirResult) {
  struct Case {
    double (*f)(double);
    double x;
    const char* message;
  };
  const Case cases[] = {
      {math_sqr, -4, "Domain error in SQR/SQRT (negative argument)\n"},
      {math_sqr, kNaN, "Domain error in SQR/SQRT (negative argument)\n"},
      {math_asin, 1.0000001, "Domain error in ASIN (must be between -1 and 1)\n"},
      {math_acos, -2, "Domain error in ACOS (must be between -1 and 1)\n"},
      {math_log, 0, "Domain error in LOG/LN (argument must be > 0)\n"},
      {math_log, kNaN, "Domain error in LOG/LN (argument must be > 0)\n"},
      {math_log10, -1, "Domain error in LOG10 (argument must be > 0)\n"},
  };
  for (const Case& c : cases) {
    // Starting at 1, which is neither 0 nor NaN, shows that the call really set the result.
    double r = 1;
    EXPECT_EQ(printed_by([&] { r = c.f(c.x); }), c.message) << c.x;
    if (c.f == math_sqr) {
      EXPECT_EQ(r, 0);
    } else {
      EXPECT_TRUE(std::isnan(r)) << c.message;
    }
  }
}

TEST(MathLib, LogWithBaseTestsTheArgumentFirst) {
  EXPECT_DOUBLE_EQ(math_log_base(8, 2), 3);
  double r = 0;
  // Base 1 is refused because its logarithm is 0 and would become the divisor.
  EXPECT_EQ(printed_by([&] { r = math_log_base(8, 1); }),
            "Domain error in LOG base (must be > 0 and <> 1)\n");
  EXPECT_TRUE(std::isnan(r));
  EXPECT_EQ(printed_by([&] { r = math_log_base(-1, 2); }),
            "Domain error in LOG/LN (argument must be > 0)\n");
  EXPECT_EQ(printed_by([&] { r = math_log_base(5, kNaN); }),
            "Domain error in LOG base (must be > 0 and <> 1)\n");
}

TEST(MathLib, TrigonometryAndHyperbolics) {
  const double pi = std::numbers::pi;
  EXPECT_EQ(printed_by([&] { EXPECT_DOUBLE_EQ(math_asin(1), pi / 2); }), "");
  EXPECT_DOUBLE_EQ(math_acos(-1), pi);
  EXPECT_DOUBLE_EQ(math_atan2(1, 0), pi / 2);
  EXPECT_DOUBLE_EQ(math_atan2(0, -1), pi);
  EXPECT_DOUBLE_EQ(math_atn(1), pi / 4);
  // At 25 the distance to 1 is about 4e-22, far below what a double can resolve, so exact equality
  // holds.
  EXPECT_EQ(math_tanh(25), 1.0);
  EXPECT_EQ(math_tanh(-25), -1.0);
  EXPECT_DOUBLE_EQ(math_tanh(0.5), std::tanh(0.5));
  EXPECT_DOUBLE_EQ(math_sinh(1), std::sinh(1.0));
  EXPECT_DOUBLE_EQ(math_cosh(1), std::cosh(1.0));
  EXPECT_DOUBLE_EQ(math_log10(1000), 3);
  EXPECT_EQ(math_exp(1000), kInf);
}

TEST(MathLib, NanAndInfinityTests) {
  EXPECT_EQ(math_isnan(kNaN), 1);
  EXPECT_EQ(math_isnan(1), 0);
  EXPECT_EQ(math_isinf(kInf), 1);
  EXPECT_EQ(math_isinf(-kInf), 1);
  EXPECT_EQ(math_isinf(kNaN), 0);
  EXPECT_EQ(math_isinf(std::numeric_limits<double>::max()), 0);
}

// A negative argument reseeds and returns the first draw of that sequence. Positive arguments take
// the next draw whatever their size, so 0.5 and 3 both give the third.
TEST(MathLib, RandomNumbersRepeatForEqualNegativeSeeds) {
  const double first = math_rnd(-7);
  const double second = math_rnd();
  const double third = math_rnd(0.5);  // a non-negative argument just draws
  EXPECT_EQ(math_rnd(-7), first);
  EXPECT_EQ(math_rnd(), second);
  EXPECT_EQ(math_rnd(3), third);
  EXPECT_NE(math_rnd(-8), first);
  // A fixed seed makes the statistics below repeatable. The mean of 10000 uniform draws typically
  // strays about 0.003 from 0.5, so 0.02 leaves wide room.
  math_seed(12345.678);
  double lo = 1, hi = 0, sum = 0;
  for (int i = 0; i < 10000; ++i) {
    const double r = math_rnd();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    lo = std::min(lo, r);
    hi = std::max(hi, r);
    sum += r;
  }
  EXPECT_LT(lo, 0.01);
  EXPECT_GT(hi, 0.99);
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

}  // namespace
}  // namespace tarvel
