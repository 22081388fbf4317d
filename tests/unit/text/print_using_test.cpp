/*
 * Checks PRINT USING, which lays out numbers and texts by a format made of fields and literal
 * text. One item at a time goes through format_using_number or format_using_item, and format_using
 * joins the results for a list, starting the format afresh for each item. using_fields reports
 * where the fields of a format lie. Tables give the exact output for each feature, and a generator
 * of odd formats then checks that the length of the output stays bounded.
 */
#include "text/print_using.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace tarvel {
namespace {

struct NumberCase {
  const char* format;
  double value;
  const char* output;
};

// The reference rows of the format language, one per field feature.
TEST(PrintUsing, NumbersThroughFields) {
  // Halves round away from zero by the decimal digits, so 2.675 gives 2.68 although the double
  // lies slightly below it. A result wider than its field gets a leading "%": 99.995 becomes
  // 100.00, six characters for five places. A negative number needs a place for its sign, so
  // "#.##" drops the leading zero and gives "-.50". With carets, one place before the point is
  // kept for the sign, which leaves 1.23E+02; a trailing minus frees that place, which gives
  // 12.35E+01-.
  const NumberCase cases[] = {
      {"##.##", 3.14159, " 3.14"},
      {"##.##", -3.14159, "-3.14"},
      {"##.##", 0.005, " 0.01"},
      {"##.##", 2.675, " 2.68"},
      {"##.##", 99.995, "%100.00"},
      {"###", 2.5, "  3"},
      {"###", -5, " -5"},
      {"###", -123, "%-123"},
      {"###", 1234567, "% 12E+5"},
      {"#.##", 0.5, "0.50"},
      {"#.##", -0.5, "-.50"},
      {".##", 0.5, ".50"},
      {"#", -0.4, "-"},
      {"+##", 5, " +5"},
      {"##+", -5, " 5-"},
      {"##-", 5, " 5 "},
      {"#,###", 1234, "1,234"},
      {"#,###", 123, "  123"},
      {"##,###,###", 1234567, " 1,234,567"},
      {"**###", 12, "***12"},
      {"**###", -12, "**-12"},
      {"$$###", -12, " -$12"},
      {"**$##.##", 1.5, "***$1.50"},
      {"##.##^^^^", 123.456, " 1.23E+02"},
      {"##.##^^^^", -0.000123, "-1.23E-04"},
      {"#.##^^^", 123.456, "0.12E+3"},
      {"#.##^^^^^", 123.456, "0.12E+003"},
      {"##.##^^^^-", -123.456, "12.35E+01-"},
      {"&", 3.14159, "3.14159"},
      {"Total: ##.## EUR", 3.14159, "Total:  3.14 EUR"},
      {"_###", 5, "# 5"},
      {"$###", 5, "$  5"},
      {"(###)", -5, "( -5)"},
      // Further forms.
      {"##.##", -0.001, "-0.00"},
      {"##.", 5.5, " 6."},
      {"##.##", 1, " 1.00"},
      {"##.## ", 2, " 2.00 "},
      {"###", -0.4, " -0"},
      {"+.##", 0.5, "+.50"},
      {"+##", -123, "%-123"},
      {"$$#", 5, " $5"},
      {"$$##,###.##", 1234.5, "  $1,234.50"},
      {"**#,###", 12, "*****12"},
      {"##+", 5, " 5+"},
      {"##-", -5, " 5-"},
      {"+##.##^^^^", 123.456, "+12.35E+01"},
      {"#.##^^^^", 0, "0.00E+00"},
      {"#.##^^^^", -123.456, "-.12E+03"},
      {"##.##^^^^", 9.999, " 1.00E+01"},
      {"##.##^^^^", 1e100, " 1.00E+%100"},
      {"#^^^^", 5, "5E+00"},
      {"##.##^^", 1.5, " 1.50^^"},        // two carets are literal
      {"##.##^^^^^^", 1.5, " 1.50E+000^"},  // a sixth caret is literal
      {"##.##.##", 1.5, " 1.50"},          // the second point starts the next field
      {"##_.##", 1.5, " 2."},              // an escaped point ends the field
      {"##_", 1.5, " 2_"},                 // a final underscore is literal
      {"##.##", 12345.678, "%12345.68"},
      {"##.##", 123456.78, "% 1.23E+5"},
      {"###", 1e20, "% 10E+%19"},
      {"##.##", 0.0049, " 0.00"},
      {"#.###", 1.0005, "1.001"},
      {"##########.##", 1234567890.125, "1234567890.13"},
      {"#", 9.5, "%10"},
      {"&", 1e16, "1.E+16"},
      {"&", 0.00025, "2.5E-4"},
      {"&", 12345678901234567.0, "1.234567890123457E+16"},
      {"&", -0.001, "-0.001"},
      {"&", 0, "0"},
      {"&", 1e15, "1000000000000000"},
      {"x&y", 2.5, "x2.5y"},
      // No numeric field: the literal before, then "%" and a whole number.
      {"!", 5, "%5"},
      {"!", -5, "%-5"},
      {"!", 3.5, "%4"},
      {"Value: \\  \\ end", 3.5, "Value: %4"},
      {"no field", 7, "no field%7"},
      {"", 0.25, "%0"},
      {"", -0.25, "%-0"},
      {"", 123456789, "%123456789"},
      {"", 1e20, "%1.E+20"},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(format_using_number(c.format, c.value), c.output)
        << "format \"" << c.format << "\" value " << c.value;
  }
}

TEST(PrintUsing, InfinitiesAndNansMarkTheFieldAsOverflowing) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The word replaces the digits whatever the width of the field, and the literal after it still
  // follows. Only "&" shows it without the "%", as that field has no fixed width to overflow.
  EXPECT_EQ(format_using_number("##.## x", inf), "%inf x");
  EXPECT_EQ(format_using_number("##.##^^^^", -inf), "%-inf");
  EXPECT_EQ(format_using_number("###", nan), "%nan");
  EXPECT_EQ(format_using_number("###", -nan), "%-nan");
  EXPECT_EQ(format_using_number("&", -inf), "-inf");
  EXPECT_EQ(format_using_number("!", inf), "%inf");
}

struct TextCase {
  const char* format;
  const char* text;
  const char* output;
};

TEST(PrintUsing, TextsThroughFields) {
  const TextCase cases[] = {
      {"!", "hello", "h"},
      {"!", "", " "},
      {"&", "hello", "hello"},
      {"\\ \\", "hello", "hel"},
      {"\\ \\", "a", "a  "},
      {"\\\\", "hello", "he"},
      {"Name: \\   \\ end", "Bartholomew", "Name: Barth end"},
      {"x&y", "hey", "xheyy"},
      {"#", "hey", ""},
      // Further forms.
      {"Sum: ##.##", "hey", ""},  // a numeric field: nothing at all
      {"a\\b", "hey", ""},        // an unclosed backslash fits nothing
      {"[!] [&]", "xyz", "[x] ["},  // the literal after stops at the next field
      {"_!&_&", "q", "!q&"},
      {"plain", "t", "plaint"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(format_using_item(c.format, using_text(c.text)), c.output)
        << "format \"" << c.format << "\" text \"" << c.text << "\"";
  }
}

TEST(PrintUsing, EveryItemStartsAtTheBeginningOfTheFormat) {
  const std::vector<UsingItem> items = {using_number(1), using_number(2)};
  // The second field is never reached. Each item takes the first one and the literal up to the
  // next, so 1 gives " 1.00 and " and 2 gives " 2.00 and ".
  EXPECT_EQ(format_using("##.## and ##.##", items), " 1.00 and  2.00 and ");
  EXPECT_EQ(format_using("##.##", items), " 1.00 2.00");
  const std::vector<UsingItem> mixed = {using_text("ab"), using_number(3), using_text("c")};
  EXPECT_EQ(format_using("<&> ", mixed), "<ab> <3> <c> ");
}

// Formats made of field characters in random order, with awkward values:
// every one must give bounded output (no crash, no runaway text).
// The fields a format holds, where each begins and ends: literal text,
// underscore escapes, single "$" or "*" and unclosed backslashes as the
// formatter reads them.
TEST(PrintUsing, FieldsOfAFormat) {
  // The end is one past the last character of a field. In "**$##.##+##" the plus belongs to the
  // first field as its trailing sign, so that field ends at 9 and the next begins there. An
  // unclosed backslash is a field of one character.
  const struct {
    const char* format;
    std::vector<UsingField> fields;
  } cases[] = {
      {"##.## and ##.##", {{0, 5}, {10, 15}}},
      {"Total: ##.## EUR", {{7, 12}}},
      {"_#_# $5 * x", {}},
      {"\\  \\ ###", {{0, 4}, {5, 8}}},
      {"& and !", {{0, 1}, {6, 7}}},
      {"**$##.##+##", {{0, 9}, {9, 11}}},
      {"##.##^^^^ ##", {{0, 9}, {10, 12}}},
      {"\\x#", {{0, 1}, {2, 3}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    const std::vector<UsingField> fields = using_fields(c.format);
    // A wrong count has to end the test here, because the loop reads both lists by the same index.
    ASSERT_EQ(fields.size(), c.fields.size()) << c.format;
    for (size_t i = 0; i < fields.size(); ++i) {
      EXPECT_EQ(fields[i].begin, c.fields[i].begin) << c.format;
      EXPECT_EQ(fields[i].end, c.fields[i].end) << c.format;
    }
  }
}

TEST(PrintUsing, AnyFormatGivesBoundedOutput) {
  const std::string alphabet = "#.,+-*$^!&\\_ x";
  const double values[] = {0, -0.0, 5, -5, 0.5, -0.4, 99.995, 1e300, -1e-300, 5e-324,
                           1e16, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  // Unsigned arithmetic wraps at 2^32, so the sequence is well defined and the same in every run.
  // The first length is 12345 % 12 = 9, and no format is longer than 11 characters.
  uint32_t seed = 12345;
  for (int round = 0; round < 3000; ++round) {
    std::string format;
    const int length = static_cast<int>(seed % 12);
    for (int i = 0; i < length; ++i) {
      seed = seed * 1664525u + 1013904223u;
      // The upper half of the seed makes the choice, because the low bits of such a generator
      // repeat after short periods.
      format += alphabet[(seed >> 16) % alphabet.size()];
    }
    seed = seed * 1664525u + 1013904223u;
    const double x = values[(seed >> 16) % std::size(values)];
    const std::string out = format_using_number(format, x);
    // Room beyond the format is needed because a value can bring far more characters than its
    // field has; 1e300 alone has 301 digits when written out.
    EXPECT_LE(out.size(), format.size() + 340) << format;
    (void)format_using_item(format, using_text("some text"));
  }
}

TEST(PrintUsing, ValuesPassTheirNumberOrText) {
  const Value half = make_rational(1, 2);
  const Value word = make_text("abc");
  const std::vector<UsingItem> items = {using_item(half), using_item(word), using_item(make_boolean(true))};
  // The rational arrives as 0.5 and true as 1. The text between them meets a numeric field and
  // adds nothing, not even the blank.
  EXPECT_EQ(format_using("#.## ", items), "0.50 1.00 ");
  EXPECT_EQ(format_using_item("[&]", using_item(word)), "[abc]");
}

}  // namespace
}  // namespace tarvel
