/*
 * Checks complex arithmetic at three levels: the bare Complex functions, the operator branch that
 * takes two Value operands, and the script functions and compound assignment built on them.
 * Numeric results are compared either exactly or within 1e-12, and operator results through their
 * display text, so formatting is tested along with the value. Errors do not surface as exceptions
 * here: a message goes to the console and a fallback value such as 0 comes back, so console_of
 * wraps those calls to check the exact text.
 */
#include "types/complex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ast/expr.h"
#include "platform/platform.h"
#include "text/number_text.h"

namespace tarvel {
namespace {

// Runs fn between the start and the take of a recording, so the returned string holds what fn
// printed. A result that fn computes has to leave through a captured reference, because its return
// value is dropped.
template <typename Fn>
std::string console_of(Fn fn) {
  platform::recording_console_start();
  fn();
  std::string out = platform::recording_console_take();
  platform::recording_console_stop();
  return out;
}

constexpr double kPi = std::numbers::pi;
constexpr const char* kDivMessage = "Division by zero in complex arithmetic\n";
constexpr const char* kLogMessage = "Domain error in CLOG(0)\n";

// Compares the parts separately with an absolute tolerance of 1e-12, so an expected 0 accepts
// rounding residue such as the 1.2e-16 left by sin(pi). The label identifies the case when several
// share one test.
void expect_near(Complex got, Complex want, const char* what) {
  EXPECT_NEAR(got.re, want.re, 1e-12) << what;
  EXPECT_NEAR(got.im, want.im, 1e-12) << what;
}

TEST(Complex, ArithmeticAndRoots) {
  expect_near(complex_mul({1, 2}, {3, -4}), {11, 2}, "product");
  // The divisors in this quotient and the next differ in which part is larger, so both scaling
  // branches of the division run. Here (1+2i)(3+4i)/25 = (-5+10i)/25 = -0.2+0.4i.
  expect_near(complex_div({1, 2}, {3, -4}), {-0.2, 0.4}, "quotient, |c| < |d|");
  expect_near(complex_div({11, 2}, {4, 3}), {2, -1}, "quotient, |c| >= |d|");
  expect_near(complex_pow({0, 1}, {2, 0}), {-1, 0}, "i^2");
  expect_near(complex_pow({2, 0}, {0.5, 0}), {std::sqrt(2.0), 0}, "2^0.5");
  struct Root {
    Complex z, root;
  };
  // Compared exactly, so the root may not carry rounding noise. The expected root is the one with
  // a non-negative real part: (1-2i)^2 = 1-4-4i = -3-4i, hence 1-2i and not -1+2i.
  for (Root r : {Root{{-4, 0}, {0, 2}}, Root{{-3, -4}, {1, -2}}, Root{{3, 4}, {2, 1}},
                 Root{{0, 0}, {0, 0}}, Root{{4, 0}, {2, 0}}}) {
    Complex got = complex_sqrt(r.z);
    EXPECT_EQ(got.re, r.root.re);
    EXPECT_EQ(got.im, r.root.im);
  }
  EXPECT_EQ(complex_hypot(3, -4), 5);
  EXPECT_EQ(complex_hypot(0, -7), 7);
  // Squaring 1e300 overflows a double to infinity, so this passes only if the hypotenuse is scaled
  // before squaring.
  EXPECT_EQ(complex_hypot(1e300, 1e300), 1e300 * std::sqrt(2.0));
}

TEST(Complex, ZeroDivisorAndZeroBase) {
  // Starts at 1+i so that the zeros checked below must have been written by the division.
  Complex q{1, 1};
  EXPECT_EQ(console_of([&] { q = complex_div({1, 2}, {0, 0}); }), kDivMessage);
  EXPECT_EQ(q.re, 0);
  EXPECT_EQ(q.im, 0);
  Complex p{};
  // A zero base is settled without a message: exponent 0 gives 1, and a negative exponent gives 0
  // instead of a division error.
  EXPECT_EQ(console_of([&] { p = complex_pow({0, 0}, {0, 0}); }), "");
  EXPECT_EQ(p.re, 1);
  EXPECT_EQ(console_of([&] { p = complex_pow({0, 0}, {-2, 0}); }), "");
  EXPECT_EQ(p.re, 0);
}

struct BinopCase {
  BinOp op;
  Value l, r;
  const char* result;  // display text, or "" when the operator falls through
};

// The table mixes operand kinds: a number or rational is widened to complex, and the text abc
// counts as 0. Equality tolerates rounding, since 0.1 + 0.2 differs from 0.3 in the last bits yet
// compares as equal, while a gap of 0.001 does not. Ordering, MOD and pairs without a complex
// operand are left to other code by returning false.
TEST(Complex, OperatorBranch) {
  const BinopCase cases[] = {
      {BinOp::MUL, make_complex(1, 2), make_complex(3, -4), "11 + 2i"},
      {BinOp::ADD, make_number(3), make_complex(0, 4), "3 + 4i"},
      {BinOp::SUB, make_number(0), make_complex(1, -1), "-1 + i"},
      {BinOp::ADD, make_text("abc"), make_complex(0, 2), "2i"},
      {BinOp::ADD, make_rational(1, 2), make_complex(0, 1), "0.5 + i"},
      {BinOp::POW, make_complex(0, 0), make_complex(0, 0), "1"},
      {BinOp::POW, make_complex(0, 0), make_number(-2), "0"},
      {BinOp::EQ, make_complex(0.1 + 0.2, 0), make_number(0.3), "true"},
      {BinOp::EQ, make_complex(1, 2), make_complex(1, 2.001), "false"},
      {BinOp::NE, make_complex(1, 2), make_complex(1, 2), "false"},
      {BinOp::LT, make_complex(3, 4), make_complex(1, 100), ""},
      {BinOp::MOD, make_complex(3, 4), make_number(2), ""},
      {BinOp::ADD, make_number(1), make_rational(1, 2), ""},
  };
  for (const BinopCase& c : cases) {
    Value out;
    bool taken = complex_binop(c.op, c.l, c.r, out);
    std::string got = taken ? value_to_display_text(out) : "";
    EXPECT_EQ(got, c.result) << value_to_storage_text(c.l) << ' ' << binop_text(c.op) << ' '
                             << value_to_storage_text(c.r);
  }
  Value eq;
  ASSERT_TRUE(complex_binop(BinOp::EQ, make_complex(1, 2), make_complex(1, 2), eq));
  // A comparison must yield a plain boolean holding 1, with no complex flag carried over from its
  // operands.
  EXPECT_TRUE(eq.is_boolean && !eq.is_complex && eq.number == 1);
  Value q;
  EXPECT_EQ(console_of([&] { complex_binop(BinOp::DIV, make_complex(1, 2), make_number(0), q); }),
            kDivMessage);
  EXPECT_EQ(value_to_display_text(q), "0");
}

// Adapts a one-argument script function to bare Complex values. The null second pointer stands for
// an argument that was not given.
Complex call(NumberTypeFn fn, Complex z) {
  Value arg = make_complex(z.re, z.im);
  return complex_of(fn(&arg, nullptr));
}

TEST(Complex, ScriptFunctions) {
  Value z = make_complex(3, 4), minus_one = make_number(-1), two = make_number(2);
  Value half_pi = make_number(kPi / 2);
  EXPECT_EQ(complex_fn_cabs(&z, nullptr).number, 5);
  EXPECT_EQ(complex_fn_real(&z, nullptr).number, 3);
  EXPECT_EQ(complex_fn_imag(&z, nullptr).number, 4);
  EXPECT_EQ(complex_fn_carg(&minus_one, nullptr).number, kPi);
  EXPECT_EQ(value_to_display_text(complex_fn_conj(&z, nullptr)), "3 - 4i");
  EXPECT_EQ(value_to_display_text(complex_fn_complex(&two, nullptr)), "2");
  // The display text 2 looks like a plain number, so the flag is checked separately: a zero
  // imaginary part does not turn the value back into a real one.
  EXPECT_TRUE(complex_fn_complex(&two, nullptr).is_complex);
  EXPECT_EQ(value_to_display_text(complex_fn_complex(&two, &minus_one)), "2 - i");
  // 2*cos(pi/2) is about 1.2e-16 in doubles, and that residue must not show in the text. With the
  // angle missing, the next call gives 0, not 2.
  EXPECT_EQ(value_to_display_text(complex_fn_rect(&two, &half_pi)), "2i");
  EXPECT_EQ(value_to_display_text(complex_fn_rect(&two, nullptr)), "0");
  Value four = make_number(-4);
  EXPECT_EQ(value_to_display_text(complex_fn_csqrt(&four, nullptr)), "2i");

  expect_near(call(complex_fn_cexp, {0, kPi}), {-1, 0}, "cexp");
  expect_near(call(complex_fn_clog, {-1, 0}), {0, kPi}, "clog");
  expect_near(call(complex_fn_clog10, {100, 0}), {2, 0}, "clog10");
  expect_near(call(complex_fn_csin, {1, 2}), {std::sin(1) * std::cosh(2), std::cos(1) * std::sinh(2)}, "csin");
  expect_near(call(complex_fn_ccos, {1, 2}), {std::cos(1) * std::cosh(2), -std::sin(1) * std::sinh(2)}, "ccos");
  expect_near(call(complex_fn_ctan, {0.5, 0}), {std::tan(0.5), 0}, "ctan");
  expect_near(call(complex_fn_csinh, {1, 0}), {std::sinh(1), 0}, "csinh");
  expect_near(call(complex_fn_ccosh, {0, kPi}), {-1, 0}, "ccosh");
  expect_near(call(complex_fn_ctanh, {0.5, 0}), {std::tanh(0.5), 0}, "ctanh");
  expect_near(call(complex_fn_casin, {0.5, 0}), {std::asin(0.5), 0}, "casin");
  expect_near(call(complex_fn_cacos, {0.5, 0}), {std::acos(0.5), 0}, "cacos");
  expect_near(call(complex_fn_catan, {1, 0}), {kPi / 4, 0}, "catan");
  // sin(asin z) = z off the real axis too.
  Complex w = call(complex_fn_casin, {0.3, 0.7});
  // Feeding the arcsine back through the sine checks it without a reference value, whichever of
  // the possible arcsines is chosen.
  expect_near(call(complex_fn_csin, w), {0.3, 0.7}, "sin asin");
}

TEST(Complex, FunctionMessagesAndMissingArguments) {
  Value zero = make_number(0), i = make_complex(0, 1);
  Value log0;
  EXPECT_EQ(console_of([&] { log0 = complex_fn_clog(&zero, nullptr); }), kLogMessage);
  EXPECT_EQ(value_to_display_text(log0), "-inf");
  EXPECT_EQ(console_of([&] { complex_fn_clog10(&zero, nullptr); }), kLogMessage);
  // At i two messages are expected in this order, which fits a division by zero whose fallback 0
  // then reaches the logarithm. At -i only the logarithm complains.
  EXPECT_EQ(console_of([&] { complex_fn_catan(&i, nullptr); }),
            std::string(kDivMessage) + kLogMessage);
  Value minus_i = make_complex(0, -1);
  EXPECT_EQ(console_of([&] { complex_fn_catan(&minus_i, nullptr); }), kLogMessage);
  EXPECT_EQ(console_of([&] { complex_fn_ctanh(&zero, nullptr); }), "");

  // A missing argument yields complex 0 in silence and is not treated as an argument of 0: cexp
  // gives 0 here, not e^0 = 1, and clog prints no domain error.
  for (const char* name : {"cexp", "clog", "csqrt", "conj", "catan", "complex"}) {
    Value v;
    EXPECT_EQ(console_of([&] { v = complex_builtin(name)(nullptr, nullptr); }), "") << name;
    EXPECT_TRUE(v.is_complex) << name;
    EXPECT_EQ(value_to_display_text(v), "0") << name;
  }
  EXPECT_EQ(complex_builtin("cabs"), &complex_fn_cabs);
  // A name outside this family gives null, which is how a caller learns to look elsewhere.
  EXPECT_EQ(complex_builtin("rat"), nullptr);
}

// The left operand arrives as stored text and the result goes back as stored text. A complex value
// on either side is enough: RAT:1/2 plus i becomes CPLX:0.5,1, and the plain text 2 minus i
// becomes CPLX:2,-1. Text with the prefix but only one part is refused with false.
TEST(Complex, CompoundAssignment) {
  std::string out;
  ASSERT_TRUE(complex_compound_assign("CPLX:3,4", BinOp::MUL, make_number(2), out));
  EXPECT_EQ(out, "CPLX:6,8");
  ASSERT_TRUE(complex_compound_assign("RAT:1/2", BinOp::ADD, make_complex(0, 1), out));
  EXPECT_EQ(out, "CPLX:0.5,1");
  ASSERT_TRUE(complex_compound_assign("2", BinOp::SUB, make_complex(0, 1), out));
  EXPECT_EQ(out, "CPLX:2,-1");
  EXPECT_FALSE(complex_compound_assign("CPLX:3", BinOp::ADD, make_number(1), out));
  EXPECT_EQ(console_of([&] { complex_compound_assign("CPLX:1,1", BinOp::DIV, make_number(0), out); }),
            kDivMessage);
  // The failed division still stores a result, so the variable ends up as zero and does not keep
  // 1+i.
  EXPECT_EQ(out, "CPLX:0,0");
}

}  // namespace
}  // namespace tarvel
