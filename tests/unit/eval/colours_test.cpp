/*
 * Checks that colour_number turns a missing, text or numeric value into a colour from 0 to 15.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "eval/colours.h"

namespace tarvel {
namespace {

TEST(ColourNumber, NamesAndNumbers) {
  EXPECT_EQ(colour_number(nullptr), 7);
  const struct {
    const char* name;
    int colour;
  } names[] = {{"Yellow", 14},  {" gray ", 7},       {"white", 7},     {"BLACK", 0},
               {"darkgray", 8}, {"lightmagenta", 13}, {"brightwhite", 15}, {"purple", 7},
               {"", 7},         {"14", 7}};
  for (const auto& c : names) {
    const Value v = make_text(c.name);
    EXPECT_EQ(colour_number(&v), c.colour) << c.name;
  }
  // Numbers are floored and keep their low four bits: 18 becomes 2, and -0.5 becomes -1 and then
  // 15.
  const struct {
    double number;
    int colour;
  } numbers[] = {{12.9, 12}, {18, 2}, {16, 0}, {-1, 15}, {-0.5, 15}, {NAN, 0}, {1e300, 0}};
  for (const auto& c : numbers) {
    const Value v = make_number(c.number);
    EXPECT_EQ(colour_number(&v), c.colour) << c.number;
  }
}

}  // namespace
}  // namespace tarvel
