/*
 * Checks two ways of cutting input into fields. split_input_line takes a whole line at once, while
 * the read functions pull one item, number or line at a time from a ByteSource. Successive reads
 * on one source continue where the last one ended, and reading past the end gives empty text or
 * zero.
 */
#include "text/input_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvel {
namespace {

using Fields = std::vector<std::string>;

// Quotes shield commas and are then dropped, even in the middle of a field. Trimming also reaches
// blanks that stood inside quotes, so "  padded  " becomes padded.
TEST(SplitInputLine, CommasQuotesAndTrimming) {
  EXPECT_EQ(split_input_line("3 , 4"), (Fields{"3", "4"}));
  EXPECT_EQ(split_input_line("3"), (Fields{"3"}));
  EXPECT_EQ(split_input_line(""), (Fields{""}));
  EXPECT_EQ(split_input_line("\"Smith, John\", x"), (Fields{"Smith, John", "x"}));
  EXPECT_EQ(split_input_line("\"  padded  \",a\"b\"c"), (Fields{"padded", "abc"}));
  EXPECT_EQ(split_input_line(",,"), (Fields{"", "", ""}));
  EXPECT_EQ(split_input_line("\ttab ,x"), (Fields{"\ttab", "x"}));  // only blanks are trimmed
  EXPECT_EQ(split_input_line("\"open, quote"), (Fields{"open, quote"}));
}

TEST(SplitInputLine, KeepsAtMost32Fields) {
  std::string line;
  // The trailing comma makes 41 fields; those after the 32nd are dropped, not joined to the last
  // one kept.
  for (int i = 0; i < 40; ++i) line += std::to_string(i) + ",";
  const Fields fields = split_input_line(line);
  ASSERT_EQ(fields.size(), kMaxInputFields);
  EXPECT_EQ(fields.back(), "31");
}

// Reads items of the given kinds ('n' numeric, 't' text) from the input.
Fields read_items(std::string_view input, std::string_view kinds) {
  size_t pos = 0;
  ByteSource source = text_byte_source(input, pos);
  Fields items;
  for (const char kind : kinds) items.push_back(read_input_item(source, kind == 'n'));
  return items;
}

TEST(ReadInputItem, NumericItemsEndAtBlanksCommasAndLineEnds) {
  EXPECT_EQ(read_items("1 2", "nn"), (Fields{"1", "2"}));
  EXPECT_EQ(read_items("  1  ,  2\r\n3\r4\n5", "nnnnn"), (Fields{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(read_items("1,,2", "nnn"), (Fields{"1", "", "2"}));
  // A quote at the start shields the comma, and the characters after the closing quote still join
  // the item up to the blank. A quote further in, as in the next case, is an ordinary character.
  EXPECT_EQ(read_items("\"1,5\"e2 7", "nn"), (Fields{"1,5e2", "7"}));
  EXPECT_EQ(read_items("12\"3 4", "nn"), (Fields{"12\"3", "4"}));
  EXPECT_EQ(read_items("1\t\t\n2", "nn"), (Fields{"1", "2"}));
  EXPECT_EQ(read_items("", "nn"), (Fields{"", ""}));
}

TEST(ReadInputItem, TextItemsKeepInnerBlanksAndQuotedCommas) {
  EXPECT_EQ(read_items("hello world  ,next\r\nlast", "ttt"),
            (Fields{"hello world  ", "next", "last"}));
  EXPECT_EQ(read_items("\"a, b\" , \"c\"\r\n\"d\"", "ttt"), (Fields{"a, b", "c", "d"}));
  // For text the closing quote ends the item, so b starts the next one even without a comma
  // between them.
  EXPECT_EQ(read_items("\"a\"b,c", "tt"), (Fields{"a", "b"}));
  EXPECT_EQ(read_items("x\"y\"", "t"), (Fields{"x\"y\""}));
  EXPECT_EQ(read_items("\"unclosed, text", "tt"), (Fields{"unclosed, text", ""}));
  EXPECT_EQ(read_items("   ", "t"), (Fields{""}));
}

TEST(ReadInputItem, LongItemsContinueAsTheNextItem) {
  // The three digits beyond the limit are not lost but come back as the second item.
  const std::string digits(kMaxNumericItem + 3, '7');
  EXPECT_EQ(read_items(digits, "nn"), (Fields{digits.substr(0, kMaxNumericItem), "777"}));
  const std::string text(kMaxTextItem + 2, 'x');
  EXPECT_EQ(read_items(text, "tt"), (Fields{text.substr(0, kMaxTextItem), "xx"}));
}

TEST(ReadInputNumber, ConvertsByTheValRules) {
  const std::string input = "&HFF, 1.5D3 &b101 12abc \"2\" abc";
  size_t pos = 0;
  ByteSource source = text_byte_source(input, pos);
  // The input holds six items; the seventh value is the zero read at the end of the input.
  const double expected[] = {255, 1500, 5, 12, 2, 0, 0};
  for (const double x : expected) EXPECT_EQ(read_input_number(source), x);
}

TEST(ReadInputLine, TakesLinesWithAnyLineEnd) {
  const std::string input = "one, two \r\nthree\rfour\n\nlast";
  size_t pos = 0;
  ByteSource source = text_byte_source(input, pos);
  // The blank line and the end of the input both give an empty string, so the result alone does
  // not tell them apart.
  for (const char* line : {"one, two ", "three", "four", "", "last", ""}) {
    EXPECT_EQ(read_input_line(source), line);
  }
}

}  // namespace
}  // namespace tarvel
