/*
 * Pins down the flags and fields each make_ helper sets on a Value, what reset() restores, that
 * copies are independent, and which values count as true in a condition.
 */
#include "types/value.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvel {
namespace {

TEST(Value, FreshStateReadsAsZero) {
  // Dirty several fields first, so that a reset() which skips one of them fails below.
  Value v = make_complex(1, 2);
  v.text = "left over";
  v.is_boolean = true;
  v.reset();
  EXPECT_TRUE(v.is_number);
  EXPECT_FALSE(v.is_boolean || v.is_complex || v.is_rational);
  EXPECT_EQ(v.num, 0);
  // Zero as a fraction is 0/1, so the denominator stays nonzero.
  EXPECT_EQ(v.den, 1);
  EXPECT_EQ(v.number, 0.0);
  EXPECT_EQ(v.imag, 0.0);
  EXPECT_TRUE(v.text.empty());
}

TEST(Value, LiteralsFillTheirFields) {
  Value r = make_rational(3, 4);
  EXPECT_TRUE(r.is_number && r.is_rational && !r.is_complex);
  // 0.75 is exact in binary, so plain equality is enough.
  EXPECT_EQ(r.number, 0.75);
  // The quotient is taken in extended precision: 1/3 rounds once.
  EXPECT_EQ(make_rational(1, 3).number, 1.0 / 3);

  Value t = make_text("abc");
  EXPECT_FALSE(t.is_number || t.is_boolean || t.is_complex || t.is_rational);
  EXPECT_EQ(t.number, 0.0);

  Value b = make_boolean(true);
  // A boolean is also a number: is_number alone does not rule it out.
  EXPECT_TRUE(b.is_number && b.is_boolean);
  EXPECT_EQ(b.number, 1.0);

  Value c = make_complex(0, 2.5);
  EXPECT_TRUE(c.is_complex);
  EXPECT_EQ(c.imag, 2.5);
}

TEST(Value, CopyOwnsItsText) {
  Value a = make_text("abc");
  Value b = a;
  // Write through a after the copy; a shared buffer would show up in b.
  a.text[0] = 'x';
  EXPECT_EQ(b.text, "abc");
}

TEST(Value, TruthOfConditions) {
  EXPECT_TRUE(value_is_true(make_text(" ")));
  EXPECT_FALSE(value_is_true(make_text("")));
  EXPECT_FALSE(value_is_true(make_number(0.0)));
  EXPECT_FALSE(value_is_true(make_number(-0.0)));
  EXPECT_TRUE(value_is_true(make_number(-0.5)));
  // NaN != 0 holds in C++, so a bare comparison with zero would wrongly give true here.
  EXPECT_FALSE(value_is_true(make_number(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_FALSE(value_is_true(make_complex(0, 5)));  // only the real part counts
  EXPECT_TRUE(value_is_true(make_rational(1, 3)));
}

}  // namespace
}  // namespace tarvel
