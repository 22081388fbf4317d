/*
 * Checks the conversions between numbers, script values and text: number formatting with 16
 * significant digits, the lenient reading that VAL does, the storage form that keeps a value's
 * kind, and the display form. Fixed tables pin down the edge cases, while seeded random loops
 * compare the results with the C library or with a slower route through the functions tested
 * earlier. The seeds are constants, so a failing value turns up again on the next run. Signs of
 * zero and NaN are part of the expected results.
 */
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>

#include "platform/platform.h"

namespace tarvel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NumberText, FormatsLikePercent16g) {
  struct Case {
    double x;
    const char* text;
  };
  // Plain notation holds while the decimal exponent is from -4 to 15, so 1e15 is written out and
  // 1e16 is not, just as 0.0001 is and 0.00001 is not. The NaN that scripts produce has its sign
  // bit set and therefore prints as "-nan"; negating it gives "nan".
  const Case cases[] = {
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333333"},
      {100, "100"},
      {1234567890123456, "1234567890123456"},
      {12345678901234567.0, "1.234567890123457e+16"},
      {-2.5e-7, "-2.5e-07"},
      {1e15, "1000000000000000"},
      {1e16, "1e+16"},
      {-0.00001, "-1e-05"},
      {0.0001, "0.0001"},
      {1e100, "1e+100"},
      {-0.0, "-0"},
      {0.0, "0"},
      {0.1 + 0.2, "0.3"},
      {5e-324, "4.940656458412465e-324"},
      {kInf, "inf"},
      {-kInf, "-inf"},
      {script_nan(), "-nan"},
      {-script_nan(), "nan"},
  };
  for (const Case& c : cases) EXPECT_EQ(number_to_text(c.x), c.text) << c.text;
}

TEST(NumberText, ScriptNanIsTheNanOfZeroOverZero) {
  // volatile keeps the division at run time. A compiler that folded it could choose a NaN with
  // another sign than the processor gives.
  volatile double zero = 0.0;
  double nan = zero / zero;
  EXPECT_TRUE(std::isnan(script_nan()));
  EXPECT_EQ(std::signbit(script_nan()), std::signbit(nan));
}

TEST(NumberText, AgreesWithPrintfOnRandomDoubles) {
  std::mt19937_64 rng(7);
  char expected[64];
  for (int i = 0; i < 20000; ++i) {
    // Random bit patterns spread over the whole exponent range, which random values from an
    // interval would not do. NaN is left out here because its spelling differs between C
    // libraries.
    double x = std::bit_cast<double>(rng());
    if (std::isnan(x)) continue;
    std::snprintf(expected, sizeof expected, "%.16g", x);
    ASSERT_EQ(number_to_text(x), expected);
  }
}

TEST(TextToNumber, FollowsTheValRules) {
  struct Case {
    const char* text;
    double value;
  };
  // A bare & means octal, so "&19" stops at the 9 and gives 1. Of a long hexadecimal number the
  // lowest 64 bits remain, read as signed: sixteen F digits give -1, and the 17-digit case gives
  // 1. The 0x form counts only after a sign: "0x1F" gives 0 but "-0x10" gives -16. In "-0x1Dz" the
  // D becomes E, and 0x1E is 30.
  const Case cases[] = {
      {"", 0},
      {"   ", 0},
      {"42", 42},
      {"  &h1f", 31},
      {"&HFF", 255},
      {"&B101", 5},
      {"&o17", 15},
      {"&17", 15},
      {"&19", 1},
      {"&HFFFFFFFFFFFFFFFF", -1},
      {"&H10000000000000001", 1},
      {"&H", 0},
      {"&", 0},
      {"0x1F", 0},
      {"-0x10", -16},
      {"+0x1.8p1", 3},
      {"-0x1Dz", -30},  // D reads as E, also among hexadecimal digits
      {"-0x", -0.0},
      {"+.5", 0.5},
      {"5.", 5},
      {".", 0},
      {"1,5", 1},
      {"12abc", 12},
      {"1.5D3", 1500},
      {"2d-1", 0.2},
      {" -4e-2", -0.04},
      {"1e", 1},
      {"1e+", 1},
      {"abc", 0},
      {" \t7", 7},
      {"-", 0},
      {"1e400", kInf},
      {"-1e400", -kInf},
      {"1e-400", 0},
      {"0.000000000000000000001e-400", 0},
      {"123456789012345678901234567890e-300", 1.2345678901234568e-271},
      {"INF", kInf},
      {"-Infinity", -kInf},
      {"infx", kInf},
  };
  for (const Case& c : cases) {
    double got = text_to_number(c.text);
    EXPECT_EQ(got, c.value) << '"' << c.text << '"';
    // -0.0 equals 0.0 in a comparison, so only the sign bit tells them apart: "-0x" must give
    // -0.0, but a lone "-" gives plain 0.
    EXPECT_EQ(std::signbit(got), std::signbit(c.value)) << '"' << c.text << '"';
  }
  // NaN equals nothing, itself included, so it can't stand in the table above.
  EXPECT_TRUE(std::isnan(text_to_number("nan")));
  EXPECT_FALSE(std::signbit(text_to_number("NaN")));
  EXPECT_TRUE(std::signbit(text_to_number("-nan")));
}

// A text that is one number whole, which VAL reads without losing a
// character; the rest VAL reads only in part, or as 0.
TEST(IsNumberText, WholeNumbersOnly) {
  for (const char* number : {"12", " -3.5e2 ", "+.5", "5.", "1.5D3", "007", "&HFF", "&b101", "&17"})
    EXPECT_TRUE(is_number_text(number)) << '"' << number << '"';
  // Some of these do have a value for VAL, such as 12 for "12abc" and 1 for "&19", but characters
  // are left over, and that is enough to refuse them.
  for (const char* text : {"", "  ", "Ada", "12abc", "1/2", "1e", "1 2", "&H", "&19", "0x1F", "-",
                           ".", "true", "3,5"})
    EXPECT_FALSE(is_number_text(text)) << '"' << text << '"';
}

TEST(TextToNumber, RoundsCorrectlyLikeStrtod) {
  std::mt19937_64 rng(11);
  char text[64];
  for (int i = 0; i < 20000; ++i) {
    double x = std::bit_cast<double>(rng());
    if (!std::isfinite(x)) continue;
    // This writes 20 significant digits, more than the 17 that identify a double, so the reader
    // also has to round digits beyond a double's precision.
    std::snprintf(text, sizeof text, "%.19e", x);
    ASSERT_EQ(text_to_number(text), std::strtod(text, nullptr)) << text;
  }
}

TEST(RoundTo16Digits, MatchesTheTextRoundTrip) {
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> typical(-1000.0, 1000.0);
  // The route through text is the reference for the fast function. Comparing bits instead of
  // values also catches a lost sign of zero.
  auto check = [](double x) {
    double slow = text_to_number(number_to_text(x));
    double fast = round_to_16_digits(x);
    return std::bit_cast<uint64_t>(slow) == std::bit_cast<uint64_t>(fast);
  };
  for (int i = 0; i < 150000; ++i) {
    double bits = std::bit_cast<double>(rng());
    if (!std::isnan(bits)) {
      ASSERT_TRUE(check(bits)) << bits;
    }
    double t = typical(rng);
    ASSERT_TRUE(check(t)) << t;
    ASSERT_TRUE(check(std::round(t * 100) / 100)) << t;
    // A whole number below 10^11 divided by a power of two up to 2^39 is exact in a double, for
    // example 3 / 4 = 0.75, so its decimal digits come to an end and can form true ties.
    double dyadic = std::ldexp(static_cast<double>(rng() % 100000000000), -static_cast<int>(rng() % 40));
    ASSERT_TRUE(check(dyadic)) << dyadic;
  }
  // 17 digits ending in 5: on or next to a tie of the 16-digit rounding.
  for (int i = 0; i < 20000; ++i) {
    char text[48];
    // The number has 16 digits and the format puts a 5 behind it, so the smallest text is
    // "10000000000000005" followed by an exponent from -30 to 9.
    std::snprintf(text, sizeof text, "%llu5e%d", 1000000000000000ull + rng() % 9000000000000000ull,
                  static_cast<int>(rng() % 40) - 30);
    const double x = std::strtod(text, nullptr);
    ASSERT_TRUE(check(x)) << text;
  }
  // Every decade the integer and double routes handle, at and next to its
  // power of ten (where the decimal exponent estimate is corrected), and
  // random values inside it.
  for (int e = -45; e <= 20; ++e) {
    const double p = std::pow(10.0, e);
    for (double x : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), p * 9.999999999999999,
                     p * 4.5035996273704955, p * 9.007199254740993}) {
      ASSERT_TRUE(check(x)) << x;
      ASSERT_TRUE(check(-x)) << -x;
    }
    for (int i = 0; i < 2000; ++i) {
      // The shift leaves 53 random bits, scaled to a fraction below 1, so x runs from p to just
      // under ten times p.
      const double x = p * (1.0 + 9.0 * static_cast<double>(rng() >> 11) * 0x1p-53);
      ASSERT_TRUE(check(x)) << x;
    }
  }
  // Below 1e-7 and at 2^53 .. 10^16 digits the double-double route answers:
  // random bits there, and on and next to ties of the digits (17 digits
  // ending in 5) and of the quotient (a 16-digit value and its neighbours).
  for (int i = 0; i < 40000; ++i) {
    // 52 random bits fill the fraction of a value from 1 up to 2, and the binary exponent runs
    // from -137 to -23.
    const double x = std::ldexp(1.0 + static_cast<double>(rng() >> 12) * 0x1p-52,
                                -137 + static_cast<int>(rng() % 115));
    ASSERT_TRUE(check(x)) << x;
    char text[48];
    std::snprintf(text, sizeof text, "%llu5e%d", 1000000000000000ull + rng() % 9000000000000000ull,
                  -static_cast<int>(rng() % 57));
    const double tie = std::strtod(text, nullptr);
    std::snprintf(text, sizeof text, "%llue%d", 1000000000000000ull + rng() % 9000000000000000ull,
                  -static_cast<int>(rng() % 56));
    const double digits = std::strtod(text, nullptr);
    for (double y : {tie, digits}) {
      for (double z : {y, std::nextafter(y, 0.0), std::nextafter(y, 1.0)}) ASSERT_TRUE(check(z)) << z;
    }
  }
  for (double x : {0.1 + 0.2, 1.0 / 3, 123456789012345678.0, 0.5, 1024.0, 0x1p60, 0x1p-60,
                   9007199254740993.0, -0.0, 5e-324, 1.7976931348623157e308})
    ASSERT_TRUE(check(x)) << x;
  // The sum is 0.30000000000000004 with 17 digits; the 16-digit rounding drops the final 4.
  EXPECT_EQ(round_to_16_digits(0.1 + 0.2), 0.3);
}

TEST(IntegerText, PlainAndSpaced) {
  EXPECT_EQ(integer_text(-12), "-12");
  // The smallest 64-bit integer has no positive counterpart, so writing a minus sign and then the
  // negated number would overflow.
  EXPECT_EQ(integer_text(INT64_MIN), "-9223372036854775808");
  // The blank takes the place of the sign, so zero and positive numbers get it and negative ones
  // don't.
  EXPECT_EQ(spaced_integer_text(7), " 7");
  EXPECT_EQ(spaced_integer_text(0), " 0");
  EXPECT_EQ(spaced_integer_text(-12), "-12");
}

TEST(StorageText, WritesEachKind) {
  EXPECT_EQ(value_to_storage_text(make_boolean(true)), "true");
  EXPECT_EQ(value_to_storage_text(make_boolean(false)), "false");
  // The fraction is reduced by 2 and the sign moves to the numerator: 6/-8 becomes -3/4.
  EXPECT_EQ(value_to_storage_text(make_rational(6, -8)), "RAT:-3/4");
  EXPECT_EQ(value_to_storage_text(make_complex(1, -2.5)), "CPLX:1,-2.5");
  EXPECT_EQ(value_to_storage_text(make_complex(1e-5, 0)), "CPLX:1e-05,0");
  EXPECT_EQ(value_to_storage_text(make_number(1.0 / 3)), "0.3333333333333333");
  // Text is written as it stands, so this one has the same characters as the stored rational 1/2.
  EXPECT_EQ(value_to_storage_text(make_text("RAT:1/2")), "RAT:1/2");
}

TEST(StorageText, ReadsEachKind) {
  Value r = storage_text_to_value("RAT:6/-4");
  EXPECT_TRUE(r.is_number && r.is_rational);
  EXPECT_EQ(r.num, -3);
  EXPECT_EQ(r.den, 2);
  EXPECT_EQ(r.number, -1.5);

  Value c = storage_text_to_value("CPLX:3,-4");
  EXPECT_TRUE(c.is_complex);
  EXPECT_EQ(c.number, 3);
  EXPECT_EQ(c.imag, -4);

  for (const char* t : {"true", "TRUE", "tRuE"}) {
    Value b = storage_text_to_value(t);
    EXPECT_TRUE(b.is_boolean && b.number == 1) << t;
  }
  Value f = storage_text_to_value("False");
  EXPECT_TRUE(f.is_boolean && f.number == 0);

  struct Plain {
    const char* text;
    double number;
  };
  // Whatever misses the exact form is read as a plain number: the prefix must be in capitals, RAT:
  // needs its slash, CPLX: needs its comma, and a boolean may have nothing before or after it.
  for (Plain p : {Plain{"", 0}, Plain{"CPLX:3", 0}, Plain{"RAT:5", 0}, Plain{"rat:1/2", 0},
                  Plain{"2.5", 2.5}, Plain{"truex", 0}, Plain{" true", 0}}) {
    Value v = storage_text_to_value(p.text);
    EXPECT_TRUE(v.is_number && !v.is_boolean && !v.is_rational && !v.is_complex) << p.text;
    EXPECT_EQ(v.number, p.number) << p.text;
  }
}

TEST(StorageText, RoundTripsValues) {
  const Value values[] = {make_number(1.0 / 3), make_number(-0.0), make_boolean(true),
                          make_rational(-7, 3), make_complex(0.5, -1e300),
                          make_rational(INT64_MAX, 1)};
  // The texts are compared, not the values, so the sign of -0.0 counts too. The rational with
  // INT64_MAX would change if its numerator passed through a double, which holds whole numbers
  // exactly only up to 2^53.
  for (const Value& v : values) {
    std::string text = value_to_storage_text(v);
    EXPECT_EQ(value_to_storage_text(storage_text_to_value(text)), text);
  }
}

TEST(StorageText, ZeroDenominatorReportsAndReadsZero) {
  platform::recording_console_start();
  // The message goes to the console and the caller still gets a valid rational, 0/1.
  Value v = storage_text_to_value("RAT:3/0");
  std::string out = platform::recording_console_take();
  platform::recording_console_stop();
  EXPECT_EQ(out, "Division by zero in rational number (denominator = 0)\n");
  EXPECT_TRUE(v.is_rational);
  EXPECT_EQ(v.num, 0);
  EXPECT_EQ(v.den, 1);
}

TEST(DisplayText, ComplexForms) {
  struct Case {
    double re, im;
    const char* text;
  };
  // A part as small as 1e-16 counts as zero and is dropped, and a coefficient of 1 shows only as
  // the i. The row with 11 makes sure that a 1 inside a longer number stays.
  const Case cases[] = {
      {1e-16, 2, "2i"},     {0, 0, "0"},           {-1, -1, "-1 - i"},  {0.5, 1, "0.5 + i"},
      {3, 4, "3 + 4i"},     {3, -4, "3 - 4i"},     {3, 1, "3 + i"},     {0, -1, "-i"},
      {0, 1, "i"},          {0, -0.5, "-0.5i"},    {2, 1e-16, "2"},     {-kInf, 0, "-inf"},
      {11, 2, "11 + 2i"},   {0, 2.5, "2.5i"},
  };
  for (const Case& c : cases) EXPECT_EQ(complex_display_text(c.re, c.im), c.text) << c.text;
}

TEST(DisplayText, RationalAndOtherForms) {
  EXPECT_EQ(rational_display_text(6, 4), "3/2");
  EXPECT_EQ(rational_display_text(4, 2), "2");
  EXPECT_EQ(rational_display_text(3, -6), "-1/2");
  EXPECT_EQ(value_to_display_text(make_boolean(true)), "true");
  EXPECT_EQ(value_to_display_text(make_number(script_nan())), "-nan");
  EXPECT_EQ(value_to_display_text(make_rational(7, 2)), "7/2");
  EXPECT_EQ(value_to_display_text(make_complex(6, 8)), "6 + 8i");
  EXPECT_EQ(value_to_display_text(make_text(" x ")), " x ");
  // NaN differs from 0, yet a boolean that holds it must show as false.
  Value nan_bool = make_boolean(true);
  nan_bool.number = script_nan();
  EXPECT_EQ(value_to_display_text(nan_bool), "false");
}

}  // namespace
}  // namespace tarvel
