#include "text/input_items.h"

#include "base/ascii.h"
#include "text/number_text.h"

namespace tarvel {
namespace {

constexpr int kEnd = -1;

bool is_blank_or_tab(int c) { return c == ' ' || c == '\t'; }
bool is_line_end(int c) { return c == '\n' || c == '\r'; }

void skip_blanks_and_tabs(ByteSource& src) {
  while (is_blank_or_tab(src.peek())) src.next();
}

// Consumes one line end: LF, CR, or CR followed by LF.
void consume_line_end(ByteSource& src) {
  if (src.next() == '\r' && src.peek() == '\n') src.next();
}

// After an item that ended at a blank, a tab or a closing quote: skip
// blanks and tabs, then take one comma or one line end if it is next.
void finish_item(ByteSource& src) {
  skip_blanks_and_tabs(src);
  const int c = src.peek();
  if (c == ',') {
    src.next();
  } else if (is_line_end(c)) {
    consume_line_end(src);
  }
}

// The text between double quotes; the opening quote is already taken, the
// closing one is taken here.
bool read_quoted(ByteSource& src, std::string& item, size_t limit) {
  for (int c = src.peek(); c != kEnd && item.size() < limit; c = src.peek()) {
    src.next();
    if (c == '"') return true;
    item += static_cast<char>(c);
  }
  return false;
}

// Unquoted bytes up to a comma, a line end or the end of input (for a
// numeric item also a blank or tab), each terminator handled as it ends the
// item.
void read_unquoted(ByteSource& src, std::string& item, bool numeric, size_t limit) {
  while (item.size() < limit) {
    const int c = src.peek();
    if (c == kEnd) return;
    if (c == ',') {
      src.next();
      return;
    }
    if (is_line_end(c)) {
      consume_line_end(src);
      return;
    }
    if (numeric && is_blank_or_tab(c)) {
      finish_item(src);
      return;
    }
    item += static_cast<char>(src.next());
  }
}

}  // namespace

// Keyboard line: a quote toggles the quoted state and is dropped; a comma
// outside quotes ends a field; fields are trimmed of blanks.
std::vector<std::string> split_input_line(std::string_view line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      if (fields.size() < kMaxInputFields) fields.emplace_back(trim_spaces(field));
      field.clear();
    } else {
      field += c;
    }
  }
  if (fields.size() < kMaxInputFields) fields.emplace_back(trim_spaces(field));
  return fields;
}

ByteSource text_byte_source(std::string_view text, size_t& pos) {
  return ByteSource{
      [text, &pos] { return pos < text.size() ? static_cast<unsigned char>(text[pos]) : kEnd; },
      [text, &pos] {
        return pos < text.size() ? static_cast<unsigned char>(text[pos++]) : kEnd;
      },
  };
}

// INPUT # item: blanks and tabs before it are skipped. A quoted text item
// ends at its closing quote; a quoted numeric item drops the quotes and goes
// on. An unquoted item ends at a comma or line end (a numeric one also at a
// blank or tab).
std::string read_input_item(ByteSource& src, bool numeric) {
  std::string item;
  skip_blanks_and_tabs(src);
  const size_t limit = numeric ? kMaxNumericItem : kMaxTextItem;
  if (src.peek() == '"') {
    src.next();
    const bool closed = read_quoted(src, item, limit);
    if (!numeric) {
      if (closed) finish_item(src);
      return item;
    }
  }
  read_unquoted(src, item, numeric, limit);
  return item;
}

double read_input_number(ByteSource& src) { return text_to_number(read_input_item(src, true)); }

std::string read_input_line(ByteSource& src) {
  std::string line;
  for (int c = src.peek(); c != kEnd; c = src.peek()) {
    if (is_line_end(c)) {
      consume_line_end(src);
      break;
    }
    line += static_cast<char>(src.next());
  }
  return line;
}

}  // namespace tarvel
