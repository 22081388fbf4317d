/*
 * Calls the text functions directly with C++ values, without running a script, and pins down their
 * results at the edges: bounds outside the text, empty input, NaN, values past 64 bits and results
 * too long to build. Positions count from 1 and a search answers 0 when nothing is found. A call
 * that refuses its arguments with a message still returns, giving an empty text or 0, so those
 * tests check both the console text, caught through printed_by, and the value. Joining an array is
 * the one case that needs an ArrayTable, which is local to its test.
 */
#include "base/ascii.h"
#include "eval/string_lib.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "eval/arg_rules.h"
#include "platform/platform.h"
#include "types/array_table.h"

namespace tarvel {
namespace {

// Runs f with the console recorded and returns what it printed.
template <typename F>
std::string printed_by(F f) {
  // The text has to be taken while the recording is still on, so stop comes last. Nested EXPECT
  // calls inside f work as usual.
  platform::recording_console_start();
  f();
  std::string text = platform::recording_console_take();
  platform::recording_console_stop();
  return text;
}

// Lengths are clamped, but a start position is not: MID from 0 gives nothing instead of starting
// at 1. A negative length means the rest of the text, so (2, -5) gives "ello". With INT32_MAX for
// both start and length, adding them in 32 bits would overflow.
TEST(StringLib, LeftRightAndMidClampTheirBounds) {
  EXPECT_EQ(text_left("hello", 0), "");
  EXPECT_EQ(text_left("hello", -3), "");
  EXPECT_EQ(text_left("hello", 99), "hello");
  EXPECT_EQ(text_left("hello", INT32_MIN), "");
  EXPECT_EQ(text_right("hello", 2), "lo");
  EXPECT_EQ(text_right("hello", 99), "hello");
  EXPECT_EQ(text_right("hello", -1), "");
  EXPECT_EQ(text_mid("hello", 2), "ello");
  EXPECT_EQ(text_mid("hello", 2, 0), "");
  EXPECT_EQ(text_mid("hello", 6), "");
  EXPECT_EQ(text_mid("hello", 0, 2), "");
  EXPECT_EQ(text_mid("hello", 4, 99), "lo");
  EXPECT_EQ(text_mid("hello", 2, 3), "ell");
  EXPECT_EQ(text_mid("hello", 2, -5), "ello");
  EXPECT_EQ(text_mid("hello", INT32_MAX, INT32_MAX), "");
}

// A negative position p stands for length + p + 1: in "hello" -3 is 5 - 3 + 1 = 3, giving "llo",
// and an end of -2 is 4. Starts of 0 or before the text are pulled up to 1, an end beyond it is
// pulled back to the last character, and a start after the end gives an empty text.
TEST(StringLib, SliceCountsNegativePositionsFromTheEnd) {
  struct Case {
    int32_t start;
    std::optional<int32_t> end;
    const char* result;
  };
  const Case cases[] = {
      {2, 4, "ell"},   {-3, {}, "llo"},  {0, {}, "hello"}, {2, -2, "ell"}, {-10, {}, "hello"},
      {1, 0, ""},      {1, -1, "hello"}, {6, {}, ""},      {3, 99, "llo"}, {-2, -1, "lo"},
      {4, 2, ""},      {INT32_MIN, INT32_MIN, ""},         {INT32_MAX, {}, ""},
  };
  for (const Case& c : cases) {
    // The 999 only marks a missing end in the failure message.
    EXPECT_EQ(text_slice_positions("hello", c.start, c.end), c.result)
        << c.start << "," << (c.end ? *c.end : 999);
  }
  EXPECT_EQ(text_slice_positions("", 1, {}), "");
}

// For the backward search the third argument is the highest position at which a match may start:
// in "hello" the limit 3 still finds the "l" at 3, while 2 finds none. An empty search text counts
// as not found, not as a match at 1.
TEST(StringLib, ForwardAndBackwardSearch) {
  EXPECT_EQ(text_instr("hello", "l"), 3);
  EXPECT_EQ(text_instr_from(4, "hello", "l"), 4);
  EXPECT_EQ(text_instr_from(0, "hello", "l"), 0);
  EXPECT_EQ(text_instr_from(6, "hello", "o"), 0);
  EXPECT_EQ(text_instr("hello", ""), 0);
  EXPECT_EQ(text_instr("", "a"), 0);
  EXPECT_EQ(text_instr("hi", "hip"), 0);
  EXPECT_EQ(text_instr("hello", "lo"), 4);
  EXPECT_EQ(text_find_last("hello", "l"), 4);
  EXPECT_EQ(text_find_last("hello", "l", 3), 3);
  EXPECT_EQ(text_find_last("hello", "l", 2), 0);
  EXPECT_EQ(text_find_last("hello", "xyz"), 0);
  EXPECT_EQ(text_find_last("hello", "he", 99), 1);
  EXPECT_EQ(text_find_last("abab", "ab", -1), 3);
  EXPECT_EQ(text_find_last("a", "ab"), 0);
}

// The search goes on after the replaced piece and never looks into inserted text. "aaa" therefore
// gives "b" plus the leftover "a", and replacing "." by ".." ends instead of matching its own
// output for ever.
TEST(StringLib, ReplaceDoesNotOverlapOrRescan) {
  EXPECT_EQ(text_replace_all("aaa", "aa", "b"), "ba");
  EXPECT_EQ(text_replace_all("abc", "", "x"), "abc");
  EXPECT_EQ(text_replace_all("", "a", "x"), "");
  EXPECT_EQ(text_replace_all("a.b.c", ".", ".."), "a..b..c");
  EXPECT_EQ(text_replace_all("xaxbx", "x", ""), "ab");
  const std::string big(100000, 'a');
  EXPECT_EQ(text_replace_all(big, "a", "bc").size(), 200000u);
}

TEST(StringLib, ReplaceRefusesResultsBeyondTheCeiling) {
  const std::string s(50000, 'a');
  const std::string repl(50000, 'b');  // 2.5e9 bytes if built
  // Starting from "x" proves that the refused call really returned an empty text.
  std::string r = "x";
  EXPECT_EQ(printed_by([&] { r = text_replace_all(s, "a", repl); }),
            "Text too long in REPLACE$ (limit 1000000000 bytes)\n");
  EXPECT_EQ(r, "");
}

// Without a separator, runs of blanks and tabs count as one gap and leading ones are skipped. With
// a separator each occurrence ends a field, so "a,,b" has an empty field 2 and "b" as field 3. An
// empty separator selects the whitespace way.
TEST(StringLib, FieldsInWhitespaceAndExactModes) {
  EXPECT_EQ(text_field("  one two  three ", 2), "two");
  EXPECT_EQ(text_field("  one\ttwo  three ", 3), "three");
  EXPECT_EQ(text_field("  one two  three ", 4), "");
  EXPECT_EQ(text_field("a b", 3), "");
  EXPECT_EQ(text_field("a b", 0), "");
  EXPECT_EQ(text_field("a b", 2, ""), "b");
  EXPECT_EQ(text_field("a,,b", 2, ","), "");
  EXPECT_EQ(text_field("a,,b", 3, ","), "b");
  EXPECT_EQ(text_field("a,,b", 4, ","), "");
  EXPECT_EQ(text_field("k=>v=>w", 2, "=>"), "v");
  EXPECT_EQ(text_field("a\tb c", 1, ","), "a\tb c");
}

// Only ASCII letters change case, so the bytes E9 and C9 pass through untouched.
TEST(StringLib, CaseAndTrimming) {
  EXPECT_EQ(upper_case("abc Z\xe9"), "ABC Z\xe9");
  EXPECT_EQ(lower_case("ABC z\xc9"), "abc z\xc9");
  // The NUL bytes are appended as characters because a literal converted to std::string would end
  // at the first one. Trimming on the right removes NULs mixed with blanks; tabs stay at either
  // end.
  const std::string nul_tail = std::string("  x y ") + '\0' + ' ' + '\0';
  EXPECT_EQ(text_trim(nul_tail), "x y");
  EXPECT_EQ(text_rtrim(nul_tail), "  x y");
  EXPECT_EQ(text_ltrim(nul_tail), nul_tail.substr(2));
  EXPECT_EQ(text_trim("\tx\t"), "\tx\t");
  EXPECT_EQ(text_trim("   "), "");
}

TEST(StringLib, CharacterCodesAndTheirMessages) {
  EXPECT_EQ(text_chr(65), "A");
  EXPECT_EQ(text_chr(0), std::string(1, '\0'));
  // A byte above 127 must come back as 255, not as the -1 a signed char would give.
  EXPECT_EQ(text_asc("\xff"), 255);
  EXPECT_EQ(text_asc("Abc"), 65);
  std::string chr = "x";
  EXPECT_EQ(printed_by([&] { chr = text_chr(256); }), "Illegal function call in CHR$ (0..255)\n");
  EXPECT_EQ(chr, "");
  EXPECT_EQ(printed_by([&] { chr = text_chr(-1); }), "Illegal function call in CHR$ (0..255)\n");
  int32_t code = 1;
  EXPECT_EQ(printed_by([&] { code = text_asc(""); }),
            "Illegal function call in ASC (empty string)\n");
  EXPECT_EQ(code, 0);
}

// A numeric second argument is a character code with its fraction dropped, so 65.7 repeats "A".
// -0.5 is refused even though dropping its fraction would give the valid code 0.
TEST(StringLib, RepetitionAndItsCeiling) {
  EXPECT_EQ(text_string(3, "ab"), "ababab");
  EXPECT_EQ(text_string(3, 65.7), "AAA");
  EXPECT_EQ(text_string(3, 300), "");
  EXPECT_EQ(text_string(3, -0.5), "");
  EXPECT_EQ(text_string(3, std::numeric_limits<double>::quiet_NaN()), "");
  EXPECT_EQ(text_string(0, "ab"), "");
  EXPECT_EQ(text_space(3), "   ");
  EXPECT_EQ(text_space(-2), "");
  std::string r = "x";
  EXPECT_EQ(printed_by([&] { r = text_space(2000000000); }),
            "Text too long in SPACE$ (limit 1000000000 bytes)\n");
  EXPECT_EQ(r, "");
  // The ceiling applies to the product: 600000000 copies of two bytes make 1.2e9, although the
  // count alone is below the limit.
  EXPECT_EQ(printed_by([&] { r = text_string(600000000, "ab"); }),
            "Text too long in STRING$ (limit 1000000000 bytes)\n");
  EXPECT_EQ(r, "");
}

TEST(StringLib, JoinAndSplit) {
  const std::vector<std::string> texts = {"a", "", "c"};
  EXPECT_EQ(join_texts(texts, "-"), "a--c");
  EXPECT_EQ(join_texts({}, "-"), "");
  const std::vector<double> numbers = {1, 2.5, 3};
  EXPECT_EQ(join_numbers(numbers, "-"), "1-2.5-3");
  EXPECT_EQ(join_numbers(numbers, ""), "12.53");
  using Pieces = std::vector<std::string>;
  EXPECT_EQ(split_text("a,b,,c", ","), (Pieces{"a", "b", "", "c"}));
  // An empty text splits into no pieces at all, not into one empty piece, whereas a separator at
  // the very end does add an empty last piece.
  EXPECT_EQ(split_text("", ","), Pieces{});
  EXPECT_EQ(split_text("abc", ""), (Pieces{"a", "b", "c"}));
  EXPECT_EQ(split_text("x::y::", "::"), (Pieces{"x", "y", ""}));
  EXPECT_EQ(split_text("aaa", "aa"), (Pieces{"", "a"}));
}

TEST(StringLib, JoinArrayReadsTheNamedArray) {
  ArrayTable table;
  ASSERT_TRUE(dim_array(table, "n", 1, 1, 3));
  find_array(table, "n")->numbers = {1, 2.5, 3};
  EXPECT_EQ(join_array(table, "N", "-"), "1-2.5-3");
  ASSERT_TRUE(dim_array(table, "t$", 1, 0, 1));
  find_array(table, "t$")->texts = {"x", "y"};
  EXPECT_EQ(join_array(table, "t$", ""), "xy");
  // Bounds 0 to -1 make an array without elements. It joins to an empty text silently, unlike a
  // missing or two-dimensional array.
  ASSERT_TRUE(dim_array(table, "e", 1, 0, -1));
  EXPECT_EQ(printed_by([&] { EXPECT_EQ(join_array(table, "e", ","), ""); }), "");
  ASSERT_TRUE(dim_array(table, "m", 2, 0, 1, 0, 1));
  std::string r = "x";
  EXPECT_EQ(printed_by([&] { r = join_array(table, "m", ","); }), "Expected 1D array in JOIN$: m\n");
  EXPECT_EQ(r, "");
  EXPECT_EQ(printed_by([&] { r = join_array(table, "nope", ","); }),
            "Expected 1D array in JOIN$: nope\n");
}

// Digits show the 64-bit two's complement pattern. 64 bits are 21 octal digits and one bit over,
// hence the leading 1 for -1. A digit count pads with zeros or cuts from the left: 5 is 101, and
// its last two digits are 01. Values beyond the range clamp to its ends and NaN counts as 0.
TEST(StringLib, TwosComplementDigits) {
  EXPECT_EQ(text_hex(255), "FF");
  EXPECT_EQ(text_hex(255, 4), "00FF");
  EXPECT_EQ(text_hex(-1), std::string(16, 'F'));
  EXPECT_EQ(text_bin(5, 2), "01");
  EXPECT_EQ(text_bin(0), "0");
  EXPECT_EQ(text_oct(8), "10");
  EXPECT_EQ(text_oct(-1), "1777777777777777777777");
  EXPECT_EQ(text_bin(2.5), "10");   // ties to even
  EXPECT_EQ(text_bin(3.5), "100");
  EXPECT_EQ(text_hex(1e300), "7FFFFFFFFFFFFFFF");
  EXPECT_EQ(text_hex(-1e300), "8000000000000000");
  EXPECT_EQ(text_hex(std::numeric_limits<double>::quiet_NaN()), "0");
  std::string r = "x";
  EXPECT_EQ(printed_by([&] { r = text_hex(1, 2000000000); }),
            "Text too long in HEX$ (limit 1000000000 bytes)\n");
  EXPECT_EQ(r, "");
}

// Here a number is written as sign and magnitude and its fraction is cut off, not rounded as in
// text_hex. The width covers the digits alone, so -5 with width 8 takes nine characters.
TEST(StringLib, IntegersInAnyBase) {
  EXPECT_EQ(int_to_base(255, 16), "FF");
  EXPECT_EQ(int_to_base(-5, 2, 8), "-00000101");
  EXPECT_EQ(int_to_base(3.9, 10), "3");
  EXPECT_EQ(int_to_base(-3.9, 10), "-3");
  EXPECT_EQ(int_to_base(0, 36), "0");
  EXPECT_EQ(int_to_base(35, 36), "Z");
  // The magnitude 2^63 does not fit a signed 64-bit integer, so plain negation would overflow.
  EXPECT_EQ(int_to_base(-9223372036854775808.0, 2),
            "-1" + std::string(63, '0'));  // the most negative value
  EXPECT_EQ(int_to_base(1e300, 16), "7FFFFFFFFFFFFFFF");
  std::string r = "x";
  EXPECT_EQ(printed_by([&] { r = int_to_base(10, 1); }),
            "Base out of range in BASE$ (must be 2..36)\n");
  EXPECT_EQ(r, "");
  EXPECT_EQ(printed_by([&] { r = int_to_base(10, 37); }),
            "Base out of range in BASE$ (must be 2..36)\n");
}

// The number of characters after the first point sets the decimals, whatever they are: "0.00%" and
// "0.0.0" both have three. Ties go away from zero, a blank pattern gives the plain number text,
// and a number whose text has an exponent gets the zeros appended to that text.
TEST(StringLib, FixedDecimalFormatting) {
  struct Case {
    double x;
    const char* pattern;
    const char* result;
  };
  const Case cases[] = {
      {3.14159, "0.00", "3.14"}, {2.5, "0", "3"},       {-2.5, "#", "-3"},
      {1, "0.000", "1.000"},     {1.5, "0.00%", "1.500"}, {3, "0.", "3."},
      {2.75, "", "2.75"},        {2.75, "   ", "2.75"},  {1e20, "0.00", "1e+20.00"},
      {0.125, " 0.00 ", "0.13"}, {-0.004, "0.00", "-0.00"}, {1.5, "0.0.0", "1.500"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_fixed(c.x, c.pattern), c.result) << c.x << " \"" << c.pattern << "\"";
  }
  // 400 decimals guard against a fixed-size formatting buffer.
  const std::string long_pattern = "0." + std::string(400, '0');
  EXPECT_EQ(format_fixed(2, long_pattern), "2." + std::string(400, '0'));
}

TEST(StringLib, NumberText) {
  EXPECT_EQ(text_str(0.1), "0.1");
  EXPECT_EQ(text_str(1e16), "1e+16");
  EXPECT_EQ(text_len("abc"), 3);
}

}  // namespace
}  // namespace tarvel
