// Colour names and numbers to the 16 console colours.
#include "eval/colours.h"

#include <array>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "eval/arg_rules.h"
#include "parser/parser.h"

namespace tarvel {

namespace {

// Turns a script value into a console colour: a number is masked to its low four bits, a text is
// looked up in a fixed table, and whatever matches nothing gets the default.
struct ColourName {
  std::string_view name;
  int number;
};

// Compared after trimming blanks and lower-casing.
constexpr std::array<ColourName, 17> kColourNames = {{
    {"black", 0},         {"blue", 1},       {"green", 2},       {"cyan", 3},
    {"red", 4},           {"magenta", 5},    {"brown", 6},       {"white", 7},
    {"gray", 7},          {"darkgray", 8},   {"lightblue", 9},   {"lightgreen", 10},
    {"lightcyan", 11},    {"lightred", 12},  {"lightmagenta", 13}, {"yellow", 14},
    {"brightwhite", 15},
}};

}  // namespace

int colour_number(const Value* v) {
  if (v == nullptr) return DEFAULT_COLOUR;
  if (v->is_number) return to_count(v->number) & 15;  // two's complement: -1 is 15
  const std::string name = lower_case(trim_spaces(v->text));
  // The comparison is exact, so a table entry must itself be lower case without outer blanks; an
  // empty text matches none.
  for (const ColourName& c : kColourNames)
    if (name == c.name) return c.number;
  return DEFAULT_COLOUR;
}

}  // namespace tarvel
