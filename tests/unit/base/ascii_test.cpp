// The ASCII helpers every layer shares: only spaces are blanks (tabs only
// for trim_spaces_and_tabs), only the 26 ASCII letters have a case.
#include "base/ascii.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

TEST(Ascii, TrimKeepsTabsAndInnerBlanks) {
  struct Case {
    std::string_view in, spaces, spaces_and_tabs;
  };
  const Case cases[] = {
      {"", "", ""},
      {"   ", "", ""},
      {"  a b  ", "a b", "a b"},
      {"\ta\t", "\ta\t", "a"},
      {" \t a \t ", "\t a \t", "a"},
      {"a\n", "a\n", "a\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trim_spaces(c.in), c.spaces) << '"' << c.in << '"';
    EXPECT_EQ(trim_spaces_and_tabs(c.in), c.spaces_and_tabs) << '"' << c.in << '"';
  }
}

TEST(Ascii, CaseOfAsciiLettersOnly) {
  EXPECT_EQ(lower_case("AbZ@[`{ 09\xc9\xe9"), "abz@[`{ 09\xc9\xe9");
  EXPECT_EQ(upper_case("aBz@[`{ 09\xc9\xe9"), "ABZ@[`{ 09\xc9\xe9");
  EXPECT_TRUE(equal_ignoring_case("Print", "pRINT"));
  EXPECT_FALSE(equal_ignoring_case("print", "prin"));
  EXPECT_FALSE(equal_ignoring_case("@", "`"));  // 0x40 and 0x60 differ by the case bit only
  EXPECT_FALSE(equal_ignoring_case("\xc9", "\xe9"));
}

}  // namespace
}  // namespace tarvel
