/*
 * Checks exact fractions from the conversion of doubles up to the operator branch, script
 * functions and compound assignment. Two rules run through the expectations: a result is in lowest
 * terms with its sign on the numerator, and its denominator is not zero, even after 64-bit
 * overflow. Where no fraction exists, a message is printed and 0/1 comes back. The bare functions
 * are compared through pair_text and the Value-based ones mostly through storage text, so a change
 * in reduction or sign shows up directly.
 */
#include "types/rational.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "ast/expr.h"
#include "platform/platform.h"
#include "text/number_text.h"

namespace tarvel {
namespace {

// Console output of fn, recorded.
template <typename Fn>
std::string console_of(Fn fn) {
  // fn must finish before the text is taken; its own results travel through captured references.
  platform::recording_console_start();
  fn();
  std::string out = platform::recording_console_take();
  platform::recording_console_stop();
  return out;
}

// Prints the two members exactly as held, without reducing them, so a fraction left unreduced
// would fail its comparison.
std::string pair_text(Rational q) { return integer_text(q.num) + "/" + integer_text(q.den); }

constexpr const char* kZeroDen = "Division by zero in rational number (denominator = 0)\n";

TEST(Rational, ContinuedFractionsOfDoubles) {
  struct Case {
    double x;
    const char* pair;
  };
  // The expansion stops once it is close enough, so 0.1 gives 1/10 and not the long binary
  // fraction a double really holds. Pi ends at a convergent that is off by roughly 1.6e-12, and
  // 1e-10 collapses to 0. Values without a usable fraction still get a pair: NaN becomes 0/1, and
  // 1e30 is held at the largest 64-bit integer.
  const Case cases[] = {
      {0.0, "0/1"},
      {0.1, "1/10"},
      {1.0 / 3, "1/3"},
      {0.333, "333/1000"},
      {2.5, "5/2"},
      {-0.75, "-3/4"},
      {123.456, "15432/125"},
      {std::numbers::pi, "1146408/364913"},
      {1e-10, "0/1"},
      {0.3333333333333333, "1/3"},
      {7, "7/1"},
      {std::numeric_limits<double>::quiet_NaN(), "0/1"},
      {1e30, "9223372036854775807/1"},
  };
  for (const Case& c : cases) EXPECT_EQ(pair_text(rational_from_double(c.x)), c.pair) << c.x;
}

TEST(Rational, GcdAndNormalisation) {
  // A result of 1 for two zeros keeps the gcd usable as a divisor. For ordinary input it is
  // positive whatever the signs: -12 and 18 give 6.
  EXPECT_EQ(rational_gcd(0, 0), 1);
  EXPECT_EQ(rational_gcd(-12, 18), 6);
  EXPECT_EQ(rational_gcd(0, -5), 5);
  // Degenerate operands must not trap (|INT64_MIN| and remainders by -1).
  EXPECT_NE(rational_gcd(INT64_MIN, 7), 0);
  EXPECT_NE(rational_gcd(INT64_MIN, INT64_MIN), 0);

  // Dividing by the gcd 2 gives 3/-4, and the sign then moves to the numerator. Zero always ends
  // up over 1.
  EXPECT_EQ(pair_text(rational_normalized({6, -8})), "-3/4");
  EXPECT_EQ(pair_text(rational_normalized({0, -8})), "0/1");
  EXPECT_EQ(pair_text(rational_normalized({INT64_MIN, INT64_MIN})), "1/1");
  Rational q{};
  EXPECT_EQ(console_of([&] { q = rational_normalized({5, 0}); }), kZeroDen);
  EXPECT_EQ(pair_text(q), "0/1");
}

TEST(Rational, Arithmetic) {
  EXPECT_EQ(pair_text(rational_add({1, 3}, {1, 6})), "1/2");
  EXPECT_EQ(pair_text(rational_sub({1, 3}, {1, 2})), "-1/6");
  EXPECT_EQ(pair_text(rational_mul({2, 3}, {9, 4})), "3/2");
  EXPECT_EQ(pair_text(rational_div({1, 2}, {-3, 4})), "-2/3");
  EXPECT_EQ(pair_text(rational_pow({2, 3}, 3)), "8/27");
  // A negative exponent swaps the members before raising: (2/3)^-2 = (3/2)^2 = 9/4. In the next
  // case the sign must return to the numerator, giving -27/8.
  EXPECT_EQ(pair_text(rational_pow({2, 3}, -2)), "9/4");
  EXPECT_EQ(pair_text(rational_pow({-2, 3}, -3)), "-27/8");
  EXPECT_EQ(pair_text(rational_pow({0, 1}, 0)), "1/1");
  // INT64_MIN has no positive counterpart in 64 bits, so negating the exponent cannot be relied on
  // here.
  EXPECT_EQ(pair_text(rational_pow({1, 1}, INT64_MIN)), "1/1");
  // Wrapping, never trapping: 2^64 wraps to 0 in the denominator.
  EXPECT_EQ(pair_text(rational_mul({INT64_MAX, 1}, {INT64_MAX, 1})), "1/1");
  EXPECT_EQ(pair_text(rational_add({INT64_MIN, 1}, {-1, 1})), "9223372036854775807/1");
  // The denominator 2^64 does not fit and becomes 0, so the overflow is reported as a zero
  // denominator.
  EXPECT_EQ(console_of([] { rational_pow({1, 2}, 64); }), kZeroDen);
}

// Tries 8^4 = 4096 operand pairs, including zero denominators and INT64_MIN with -1, whose
// quotient overflows and traps on some processors. Recording keeps the many expected messages off
// the real console; their text is not compared.
TEST(Rational, ExtremeMembersNeverTrap) {
  const int64_t members[] = {INT64_MIN, INT64_MIN + 1, -3, -1, 0, 1, 2, INT64_MAX};
  platform::recording_console_start();
  for (int64_t a : members)
    for (int64_t b : members)
      for (int64_t c : members)
        for (int64_t d : members) {
          Rational x{a, b}, y{c, d};
          // The member c also serves as the exponent, so the power is tried with INT64_MIN and
          // INT64_MAX as well.
          for (Rational q : {rational_add(x, y), rational_sub(x, y), rational_mul(x, y),
                             rational_div(x, y), rational_pow(x, c), rational_normalized(x)})
            ASSERT_NE(q.den, 0);
        }
  platform::recording_console_stop();
}

TEST(Rational, DivisionMessages) {
  // Starts at 5/5 so that 0/1 below must come from the failed division. A zero base with a
  // negative exponent has a message of its own.
  Rational q{5, 5};
  EXPECT_EQ(console_of([&] { q = rational_div({1, 2}, {0, 1}); }),
            "Division by zero in rational arithmetic\n");
  EXPECT_EQ(pair_text(q), "0/1");
  EXPECT_EQ(console_of([&] { q = rational_pow({0, 1}, -1); }),
            "Division by zero in negative rational power\n");
  EXPECT_EQ(pair_text(q), "0/1");
}

struct BinopCase {
  BinOp op;
  Value l, r;
  const char* result;  // storage text, or "" when the operator falls through
};

// A plain number is converted to a fraction first: 0.25 becomes 1/4, so 1/2 + 0.25 = 3/4, and
// 0.3333333333333333 becomes 1/3 and compares equal to it. Text such as abc counts as 0. The
// branch declines, returning false, for a fractional exponent, for MOD and CONCAT, for a complex
// operand, and when neither side is rational.
TEST(Rational, OperatorBranch) {
  const BinopCase cases[] = {
      {BinOp::ADD, make_rational(3, 4), make_number(1), "RAT:7/4"},
      {BinOp::ADD, make_rational(1, 2), make_number(0.25), "RAT:3/4"},
      {BinOp::SUB, make_number(0), make_rational(6, 4), "RAT:-3/2"},
      {BinOp::MUL, make_rational(7, 4), make_number(2), "RAT:7/2"},
      {BinOp::DIV, make_text("abc"), make_rational(1, 2), "RAT:0/1"},
      {BinOp::POW, make_rational(2, 3), make_number(3), "RAT:8/27"},
      {BinOp::POW, make_rational(2, 3), make_number(-2), "RAT:9/4"},
      {BinOp::POW, make_rational(2, 3), make_number(0.5), ""},
      {BinOp::EQ, make_rational(1, 3), make_number(0.3333333333333333), "true"},
      {BinOp::EQ, make_rational(3, 4), make_number(0.75), "true"},
      {BinOp::NE, make_rational(3, 4), make_number(0.75), "false"},
      {BinOp::LT, make_rational(1, 3), make_rational(1, 2), "true"},
      {BinOp::GE, make_rational(1, 3), make_rational(1, 2), "false"},
      {BinOp::LE, make_rational(1, 2), make_number(0.5), "true"},
      {BinOp::GT, make_rational(-1, 2), make_number(-1), "true"},
      {BinOp::MOD, make_rational(7, 2), make_number(2), ""},
      {BinOp::CONCAT, make_rational(7, 2), make_number(2), ""},
      {BinOp::ADD, make_rational(1, 2), make_complex(1, 1), ""},
      {BinOp::ADD, make_number(1), make_number(2), ""},
  };
  for (const BinopCase& c : cases) {
    Value out;
    bool taken = rational_binop(c.op, c.l, c.r, out);
    std::string got = taken ? value_to_storage_text(out) : "";
    EXPECT_EQ(got, c.result) << value_to_storage_text(c.l) << ' ' << binop_text(c.op) << ' '
                             << value_to_storage_text(c.r);
  }
  Value out;
  ASSERT_TRUE(rational_binop(BinOp::MUL, make_rational(7, 4), make_number(2), out));
  // The result also carries its decimal value, 7/4 * 2 = 3.5, for code that reads only the number,
  // and leaves the text empty.
  EXPECT_EQ(out.number, 3.5);
  EXPECT_TRUE(out.text.empty());
}

TEST(Rational, ScriptFunctions) {
  Value x = make_number(0.1), three = make_number(3), minus_four = make_number(-4);
  Value zero = make_number(0), one = make_number(1), r34 = make_rational(-3, 4);
  Value neg = make_number(-2.7), five = make_number(5), four = make_number(4);
  EXPECT_EQ(value_to_storage_text(rational_fn_rat(&x, nullptr)), "RAT:1/10");
  EXPECT_EQ(value_to_storage_text(rational_fn_rat(&three, &minus_four)), "RAT:-3/4");
  EXPECT_EQ(value_to_storage_text(rational_fn_rat(nullptr, nullptr)), "RAT:0/1");
  Value two_and_half = make_number(2.5), half = make_number(0.5);
  // With two arguments each is made an integer first, 2.5 to 2 and 0.5 to 0, so the result is 2/1
  // and not 5/2. The one-argument form keeps the fraction, as 0.1 shows above.
  EXPECT_EQ(value_to_storage_text(rational_fn_rat(&two_and_half, &one)), "RAT:2/1");
  EXPECT_EQ(value_to_storage_text(rational_fn_rat(&half, &one)), "RAT:0/1");
  EXPECT_EQ(console_of([&] { rational_fn_rat(&one, &zero); }), kZeroDen);

  // A plain number is cut toward zero, giving -2 rather than -3, and its denominator reads as 1.
  EXPECT_EQ(rational_fn_num(&neg, nullptr).number, -2);
  EXPECT_EQ(rational_fn_num(&r34, nullptr).number, -3);
  EXPECT_EQ(rational_fn_den(&five, nullptr).number, 1);
  EXPECT_EQ(rational_fn_den(&r34, nullptr).number, 4);
  EXPECT_EQ(value_to_storage_text(rational_fn_rinv(&four, nullptr)), "RAT:1/4");
  // Swapping -3/4 gives 4/-3, so the sign has to be moved back to the numerator.
  EXPECT_EQ(value_to_storage_text(rational_fn_rinv(&r34, nullptr)), "RAT:-4/3");
  EXPECT_EQ(console_of([&] { rational_fn_rinv(&zero, nullptr); }), kZeroDen);
  EXPECT_EQ(value_to_storage_text(rational_fn_rabs(&r34, nullptr)), "RAT:3/4");
  Value abs_plain = rational_fn_rabs(&neg, nullptr);
  // A plain number stays plain: the result is 2.7, not the fraction 27/10.
  EXPECT_FALSE(abs_plain.is_rational);
  EXPECT_EQ(abs_plain.number, 2.7);
  EXPECT_EQ(rational_builtin("rinv"), &rational_fn_rinv);
  // The whole name has to match; beginning with rat is not enough.
  EXPECT_EQ(rational_builtin("ratx"), nullptr);
}

// Stored text goes in and comes out, and a plain operand is reduced to an integer here, unlike in
// the operator branch, where 0.25 becomes 1/4.
TEST(Rational, CompoundAssignment) {
  std::string out;
  ASSERT_TRUE(rational_compound_assign("RAT:1/2", BinOp::ADD, make_number(0.25), out));
  EXPECT_EQ(out, "RAT:1/2");  // 0.25 rounds to 0 here: no continued fraction
  ASSERT_TRUE(rational_compound_assign("3", BinOp::MUL, make_rational(1, 6), out));
  EXPECT_EQ(out, "RAT:1/2");
  // 2.5 counts as 2, so 1/2 - 2 = -3/2.
  ASSERT_TRUE(rational_compound_assign("RAT:1/2", BinOp::SUB, make_number(2.5), out));
  EXPECT_EQ(out, "RAT:-3/2");
  // A prefix without a slash and second member is refused, and so is a pair with no rational on
  // either side.
  EXPECT_FALSE(rational_compound_assign("RAT:5", BinOp::ADD, make_number(1), out));
  EXPECT_FALSE(rational_compound_assign("2", BinOp::ADD, make_number(1), out));
  // 0.4 becomes 0, so this is a division by zero. The call still stores 0/1, and the old value 1/2
  // is lost.
  EXPECT_EQ(console_of([&] { rational_compound_assign("RAT:1/2", BinOp::DIV, make_number(0.4), out); }),
            "Division by zero in rational arithmetic\n");
  EXPECT_EQ(out, "RAT:0/1");
}

}  // namespace
}  // namespace tarvel
