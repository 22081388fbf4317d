// The PRINT USING format language: literal text, underscore escapes, the
// text fields ! & and \ \, and the numeric fields (written by using_number).
#include "text/print_using.h"

#include <algorithm>

#include "text/using_number.h"

namespace tarvel {
namespace {

using using_detail::NumericField;

// Fewest and most carets of an exponent field; fewer are literal text.
constexpr int kMinCarets = 3;
constexpr int kMaxCarets = 5;

enum class FieldKind {
  NONE,           // the format has no further field
  FIRST_CHAR,     // !
  AMPERSAND,      // & : the whole text, or the compact numeric field
  FIXED_WIDTH,    // \ followed by blanks and \ : a text field of that width
  BAD_BACKSLASH,  // \ not closed by blanks and \ : a field that fits nothing
  NUMERIC,
};

struct Field {
  FieldKind kind = FieldKind::NONE;
  size_t end = 0;  // position just after the field
  int width = 0;   // FIXED_WIDTH: the number of characters
  NumericField numeric;
};

char char_at(std::string_view f, size_t i) { return i < f.size() ? f[i] : '\0'; }

bool starts_with_at(std::string_view f, size_t i, std::string_view s) {
  return f.substr(std::min(i, f.size())).starts_with(s);
}

// A numeric field starts with # , .# , ** , $$ or one of them after "+".
bool numeric_starts_at(std::string_view f, size_t i) {
  const char c = char_at(f, i);
  if (c == '#') return true;
  if (c == '.') return char_at(f, i + 1) == '#';
  if (c == '*') return char_at(f, i + 1) == '*';
  if (c == '$') return char_at(f, i + 1) == '$';
  if (c == '+') {
    return char_at(f, i + 1) == '#' || starts_with_at(f, i + 1, ".#") ||
           starts_with_at(f, i + 1, "**") || starts_with_at(f, i + 1, "$$");
  }
  return false;
}

bool field_starts_at(std::string_view f, size_t i) {
  const char c = char_at(f, i);
  return c == '!' || c == '&' || c == '\\' || numeric_starts_at(f, i);
}

// Copies literal text from pos up to the next field start (or the end) and
// returns that position. "_" makes the next character literal; a final "_"
// is itself literal. With out null the text is only skipped.
size_t scan_literal(std::string_view f, size_t pos, std::string* out) {
  while (pos < f.size()) {
    char c = f[pos];
    if (c == '_' && pos + 1 < f.size()) {
      c = f[++pos];
    } else if (field_starts_at(f, pos)) {
      break;
    }
    if (out) *out += c;
    ++pos;
  }
  return pos;
}

// [+] [** | $$ | **$] #…,… [. #…] [^^^ to ^^^^^] [+ | -]
Field read_numeric_field(std::string_view f, size_t i) {
  Field field;
  field.kind = FieldKind::NUMERIC;
  NumericField& n = field.numeric;
  const size_t begin = i;
  if (char_at(f, i) == '+') {
    n.leading_sign = true;
    ++i;
  }
  if (starts_with_at(f, i, "**$")) {
    n.star_fill = n.dollar = true;
    n.digit_positions = 2;
    i += 3;
  } else if (starts_with_at(f, i, "**")) {
    n.star_fill = true;
    n.digit_positions = 2;
    i += 2;
  } else if (starts_with_at(f, i, "$$")) {
    n.dollar = true;
    n.digit_positions = 1;
    i += 2;
  }
  for (char c = char_at(f, i); c == '#' || (c == ',' && n.digit_positions > 0); c = char_at(f, ++i)) {
    ++n.digit_positions;
    if (c == ',') n.commas = true;
  }
  n.width = static_cast<int>(i - begin);
  if (char_at(f, i) == '.') {
    n.has_point = true;
    while (char_at(f, ++i) == '#') ++n.decimals;
  }
  int carets = 0;
  while (char_at(f, i + carets) == '^') ++carets;
  if (carets >= kMinCarets) {
    n.carets = std::min(carets, kMaxCarets);
    i += n.carets;
  }
  if (!n.leading_sign && char_at(f, i) == '+') {
    n.trailing_plus = true;
    ++i;
  } else if (!n.leading_sign && char_at(f, i) == '-') {
    n.trailing_minus = true;
    ++i;
  }
  field.end = i;
  return field;
}

Field read_field(std::string_view f, size_t i) {
  Field field;
  field.end = i + 1;
  switch (char_at(f, i)) {
    case '!':
      field.kind = FieldKind::FIRST_CHAR;
      return field;
    case '&':
      field.kind = FieldKind::AMPERSAND;
      return field;
    case '\\': {
      size_t j = i + 1;
      while (char_at(f, j) == ' ') ++j;
      if (char_at(f, j) != '\\') {
        field.kind = FieldKind::BAD_BACKSLASH;
        return field;
      }
      field.kind = FieldKind::FIXED_WIDTH;
      field.width = static_cast<int>(j - i + 1);
      field.end = j + 1;
      return field;
    }
    default:
      break;
  }
  if (i < f.size()) return read_numeric_field(f, i);
  field.kind = FieldKind::NONE;
  field.end = i;
  return field;
}

// A text through a text field; false when the field takes no text.
bool append_text_field(std::string& out, const Field& field, std::string_view text) {
  switch (field.kind) {
    case FieldKind::FIRST_CHAR:
      out += text.empty() ? ' ' : text[0];
      return true;
    case FieldKind::AMPERSAND:
    case FieldKind::NONE:  // no field at all: the text follows the literal
      out += text;
      return true;
    case FieldKind::FIXED_WIDTH: {
      const size_t width = static_cast<size_t>(field.width);
      out += text.substr(0, width);
      if (text.size() < width) out.append(width - text.size(), ' ');
      return true;
    }
    case FieldKind::BAD_BACKSLASH:
    case FieldKind::NUMERIC:
      return false;
  }
  return false;
}

// A number through its field; false when the format holds no numeric field,
// in which case the number was written in the "%" form and nothing follows.
bool append_number_field(std::string& out, const Field& field, double x) {
  switch (field.kind) {
    case FieldKind::NUMERIC:
      using_detail::append_numeric_field(out, field.numeric, x);
      return true;
    case FieldKind::AMPERSAND:
      using_detail::append_compact_number(out, x);
      return true;
    case FieldKind::NONE:
    case FieldKind::FIRST_CHAR:
    case FieldKind::FIXED_WIDTH:
    case FieldKind::BAD_BACKSLASH:
      using_detail::append_unfielded_number(out, x);
      return false;
  }
  return false;
}

}  // namespace

void append_using_item(std::string& out, std::string_view format, const UsingItem& item) {
  const size_t mark = out.size();
  const size_t field_pos = scan_literal(format, 0, &out);
  const Field field = read_field(format, field_pos);
  if (item.is_number) {
    if (!append_number_field(out, field, item.number)) return;
  } else if (!append_text_field(out, field, item.text)) {
    out.resize(mark);  // a text through a numeric field writes nothing at all
    return;
  }
  scan_literal(format, field.end, &out);
}

std::string format_using_item(std::string_view format, const UsingItem& item) {
  std::string out;
  append_using_item(out, format, item);
  return out;
}

std::string format_using_number(std::string_view format, double x) {
  return format_using_item(format, using_number(x));
}

std::string format_using(std::string_view format, std::span<const UsingItem> items) {
  std::string out;
  for (const UsingItem& item : items) append_using_item(out, format, item);
  return out;
}

std::vector<UsingField> using_fields(std::string_view format) {
  std::vector<UsingField> fields;
  for (size_t pos = scan_literal(format, 0, nullptr); pos < format.size();) {
    const size_t end = read_field(format, pos).end;
    fields.push_back({pos, end});
    pos = scan_literal(format, end, nullptr);
  }
  return fields;
}

}  // namespace tarvel
