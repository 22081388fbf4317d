#pragma once
// PRINT USING: writing one item through a format text. Every item starts
// afresh at the beginning of the format and writes the literal text before
// the first field, itself through that field, and the literal text after it
// up to the next field (or the end of the format).

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "types/value.h"

namespace tarvel {

// One item of a PRINT USING list: a number (complex and rational values
// pass their `number`) or a text.
struct UsingItem {
  bool is_number = false;
  double number = 0.0;
  std::string_view text;
};

[[nodiscard]] inline UsingItem using_number(double x) { return {true, x, {}}; }
[[nodiscard]] inline UsingItem using_text(std::string_view t) { return {false, 0.0, t}; }
// The item a Value gives: numeric values (boolean, complex and rational
// included) by their `number`, texts by their text (which must outlive it).
[[nodiscard]] inline UsingItem using_item(const Value& v) {
  return v.is_number ? using_number(v.number) : using_text(v.text);
}

// Appends what one item writes through the format.
void append_using_item(std::string& out, std::string_view format, const UsingItem& item);

// What one item writes through the format.
[[nodiscard]] std::string format_using_item(std::string_view format, const UsingItem& item);

// What one number writes through the format (MAT PRINT with a format).
[[nodiscard]] std::string format_using_number(std::string_view format, double x);

// The items one after another, each through the format from its start.
[[nodiscard]] std::string format_using(std::string_view format, std::span<const UsingItem> items);

// Where each field of the format is, in order: its first character and the
// one after its last. Only the first one is ever used by an item; the
// checks tell when a format holds more.
struct UsingField {
  size_t begin = 0;
  size_t end = 0;
  bool operator==(const UsingField&) const = default;
};
[[nodiscard]] std::vector<UsingField> using_fields(std::string_view format);

}  // namespace tarvel
