#pragma once
// Cutting INPUT into items: a keyboard line split into fields, and file
// input read item by item from a byte source.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// Most fields a keyboard line is split into; further fields are dropped
// (an INPUT statement has at most 32 targets).
inline constexpr size_t kMaxInputFields = 32;
// Longest numeric and text item read from a file; longer input continues
// as the next item.
inline constexpr size_t kMaxNumericItem = 67;
inline constexpr size_t kMaxTextItem = 4096;

// Splits a keyboard line at commas outside double quotes. Quotes are
// dropped, each field is trimmed of blanks at both ends. An empty line
// gives one empty field.
[[nodiscard]] std::vector<std::string> split_input_line(std::string_view line);

// A source of bytes: peek() gives the next byte (0-255) without taking it,
// next() takes and gives it; both give -1 at the end.
struct ByteSource {
  std::function<int()> peek;
  std::function<int()> next;
};

// A byte source over a text in memory; `pos` is the read position.
[[nodiscard]] ByteSource text_byte_source(std::string_view text, size_t& pos);

// Reads the next INPUT # item: a text item (numeric = false) or the text of
// a numeric item. At the end of the input the item is empty.
[[nodiscard]] std::string read_input_item(ByteSource& source, bool numeric);

// Reads the next numeric INPUT # item and converts it (VAL rules); 0 at
// the end of the input.
[[nodiscard]] double read_input_number(ByteSource& source);

// LINE INPUT #: the bytes up to the next line end (LF, CR or CR LF, which is
// consumed but not included) or the end; empty at the end.
[[nodiscard]] std::string read_input_line(ByteSource& source);

}  // namespace tarvel
