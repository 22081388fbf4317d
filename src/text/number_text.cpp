// Number texts ("%.16g"), the VAL number conversion, and the storage and
// display texts of values. Nothing here depends on the C locale.

#include "text/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/ascii.h"
#include "text/float_chars.h"
#include "types/rational.h"

namespace tarvel {
namespace {

// Room for any "%.16g" text: sign, 16 digits, point, "e-308", terminator.
constexpr int kNumberTextCapacity = 32;
// Significant digits of the number text.
constexpr int kNumberTextDigits = 16;
// Decimal prefixes up to this length are converted from a stack buffer.
constexpr size_t kInlinePrefix = 128;
// Complex parts below this magnitude print as 0.
constexpr double kComplexDisplayZero = 1e-15;

bool is_c_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Digit value of c in base 2, 8 or 16, or -1.
int digit_in_base(char c, int base) {
  int d = -1;
  if (c >= '0' && c <= '9') d = c - '0';
  else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  return d < base ? d : -1;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex_digit(char c) { return digit_in_base(c, 16) >= 0; }

// In the decimal form every D reads as E (BASIC's double-precision exponent).
char exponent_mapped(char c) { return c == 'D' ? 'E' : (c == 'd' ? 'e' : c); }

// &H, &O, &B and bare & integers: digits of the base accumulated into an
// unsigned 64-bit integer that wraps, read back as signed.
double based_integer(std::string_view s) {
  int base = 8;
  size_t i = 1;
  switch (lower_char(s[1])) {
    case 'b': base = 2, i = 2; break;
    case 'h': base = 16, i = 2; break;
    case 'o': base = 8, i = 2; break;
    default: break;
  }
  uint64_t acc = 0;
  for (; i < s.size(); ++i) {
    int d = digit_in_base(s[i], base);
    if (d < 0) break;
    acc = acc * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  }
  return static_cast<double>(static_cast<int64_t>(acc));
}

// Case-insensitive test that s starts with word.
bool starts_with_word(std::string_view s, std::string_view word) {
  if (s.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (lower_char(s[i]) != word[i]) return false;
  return true;
}

// Length of the run of digits (decimal or hexadecimal) starting at i.
size_t digit_run(std::string_view s, size_t i, bool hex) {
  size_t j = i;
  while (j < s.size() && (hex ? is_hex_digit(exponent_mapped(s[j])) : is_digit(s[j]))) ++j;
  return j - i;
}

// Length of an exponent part at i ("e+12", "p-3"), 0 when there is none.
size_t exponent_length(std::string_view s, size_t i, char marker) {
  if (i >= s.size() || lower_char(exponent_mapped(s[i])) != marker) return 0;
  size_t j = i + 1;
  if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
  size_t digits = digit_run(s, j, false);
  return digits == 0 ? 0 : j + digits - i;
}

// Length of the mantissa at i: digits, optional point, digits, with at least
// one digit; 0 when there is no mantissa.
size_t mantissa_length(std::string_view s, size_t i, bool hex) {
  size_t whole = digit_run(s, i, hex);
  size_t j = i + whole;
  size_t fraction = 0;
  if (j < s.size() && s[j] == '.') fraction = digit_run(s, j + 1, hex), j += 1 + fraction;
  return whole + fraction == 0 ? 0 : j - i;
}

// Decimal exponent of the leading digit of a decimal text whose conversion
// overflowed or underflowed: >= 0 means too large, < 0 too small.
bool out_of_range_is_large(std::string_view s) {
  long exponent = 0;
  size_t e = s.find_first_of("eE");
  if (e != std::string_view::npos) {
    size_t j = e + 1;
    bool neg = j < s.size() && s[j] == '-';
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    for (; j < s.size() && exponent < 100000; ++j) exponent = exponent * 10 + (s[j] - '0');
    if (neg) exponent = -exponent;
  }
  std::string_view mantissa = s.substr(0, e);
  size_t point = mantissa.find('.');
  if (point == std::string_view::npos) point = mantissa.size();
  size_t first = mantissa.find_first_of("123456789");
  long lead = first < point ? static_cast<long>(point - first - 1)
                            : -static_cast<long>(first - point);
  return exponent + lead >= 0;
}

// Converts the (sign-free) text with D exponents mapped to E, in the given
// format, handling results beyond the double range as strtod does.
double convert_prefix(std::string_view prefix, std::chars_format format) {
  char inline_buf[kInlinePrefix];
  std::string heap;
  char* buf = inline_buf;
  if (prefix.size() > kInlinePrefix) {
    heap.resize(prefix.size());
    buf = heap.data();
  }
  for (size_t i = 0; i < prefix.size(); ++i) buf[i] = exponent_mapped(prefix[i]);
  double value = 0.0;
  auto [ptr, ec] = float_from_chars(buf, buf + prefix.size(), value, format);
  (void)ptr;
  if (ec == std::errc::result_out_of_range) {
    std::string_view converted(buf, prefix.size());
    bool large = format == std::chars_format::hex
                     ? converted.find("p-") == std::string_view::npos &&
                           converted.find("P-") == std::string_view::npos
                     : out_of_range_is_large(converted);
    value = large ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return value;
}

// The strtod-style conversion of the longest valid prefix of s: white space,
// sign, then INF/INFINITY/NAN, a hexadecimal float "0x...", or a decimal.
double decimal_prefix(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && is_c_space(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::string_view rest = s.substr(i);
  double magnitude = 0.0;
  if (starts_with_word(rest, "inf")) {
    magnitude = std::numeric_limits<double>::infinity();
  } else if (starts_with_word(rest, "nan")) {
    magnitude = std::numeric_limits<double>::quiet_NaN();
  } else if (rest.size() > 2 && rest[0] == '0' && lower_char(rest[1]) == 'x' &&
             mantissa_length(rest, 2, true) > 0) {
    size_t n = mantissa_length(rest, 2, true);
    n += exponent_length(rest, 2 + n, 'p');
    magnitude = convert_prefix(rest.substr(2, n), std::chars_format::hex);
  } else {
    size_t n = mantissa_length(rest, 0, false);
    if (n == 0) return 0.0;
    n += exponent_length(rest, n, 'e');
    magnitude = convert_prefix(rest.substr(0, n), std::chars_format::general);
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace

double script_nan() { return -std::numeric_limits<double>::quiet_NaN(); }

int number_to_chars(double x, char* buf) {
  if (std::isnan(x) || std::isinf(x)) {
    const char* word = std::isnan(x) ? (std::signbit(x) ? "-nan" : "nan")
                                     : (x < 0 ? "-inf" : "inf");
    size_t n = std::strlen(word);
    std::memcpy(buf, word, n);
    return static_cast<int>(n);
  }
  auto result = float_to_chars(buf, buf + kNumberTextCapacity, x, kNumberTextDigits);
  return static_cast<int>(result.ptr - buf);
}

std::string number_to_text(double x) {
  char buf[kNumberTextCapacity];
  return std::string(buf, static_cast<size_t>(number_to_chars(x, buf)));
}

// VAL: skip blanks; "&" forms; "0x" alone gives 0; else the longest decimal
// prefix (D exponents, INF/NAN words, signed hexadecimal floats).
double text_to_number(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string_view s = text.substr(i);
  if (s.empty()) return 0.0;
  if (s.size() >= 2 && s[0] == '&') return based_integer(s);
  if (s.size() >= 2 && s[0] == '0' && lower_char(s[1]) == 'x') return 0.0;
  return decimal_prefix(s);
}

// A sign and a decimal mantissa with its exponent, or an & form with at
// least one digit of its base, and nothing else.
bool is_number_text(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  std::string_view s = text.substr(first, text.find_last_not_of(' ') + 1 - first);
  if (s[0] == '&') {
    if (s.size() < 2) return false;
    const char kind = lower_char(s[1]);
    const int base = kind == 'h' ? 16 : kind == 'b' ? 2 : 8;
    const size_t from = kind == 'h' || kind == 'b' || kind == 'o' ? 2 : 1;
    if (from >= s.size()) return false;
    for (size_t i = from; i < s.size(); ++i)
      if (digit_in_base(s[i], base) < 0) return false;
    return true;
  }
  if (s[0] == '+' || s[0] == '-') s.remove_prefix(1);
  const size_t n = mantissa_length(s, 0, false);
  return n > 0 && n + exponent_length(s, n, 'e') == s.size();
}

std::string integer_text(int64_t n) {
  char buf[kNumberTextCapacity];
  auto result = std::to_chars(buf, buf + kNumberTextCapacity, n);
  return std::string(buf, result.ptr);
}

std::string spaced_integer_text(int64_t n) {
  return n >= 0 ? " " + integer_text(n) : integer_text(n);
}

namespace {

std::string_view truth_text(double number) {
  return number != 0.0 && !std::isnan(number) ? "true" : "false";
}

// A 64-bit integer text read through a double, as stored texts are.
int64_t stored_integer(std::string_view text) {
  return round_half_even_to_int64(text_to_number(text));
}

}  // namespace

std::string value_to_storage_text(const Value& v) {
  if (v.is_boolean) return std::string(truth_text(v.number));
  if (v.is_rational) {
    Rational q = rational_normalized({v.num, v.den});
    return "RAT:" + integer_text(q.num) + "/" + integer_text(q.den);
  }
  if (v.is_complex) return "CPLX:" + number_to_text(v.number) + "," + number_to_text(v.imag);
  if (v.is_number) return number_to_text(v.number);
  return v.text;
}

// RAT:n/d, CPLX:re,im, true/false in any case, else a number (0 for "").
void storage_text_to_value(std::string_view text, Value& out) {
  out.reset();
  if (text.substr(0, 4) == "RAT:") {
    size_t slash = text.find('/', 4);
    if (slash != std::string_view::npos) {
      int64_t num = stored_integer(text.substr(4, slash - 4));
      int64_t den = stored_integer(text.substr(slash + 1));
      set_rational(out, rational_normalized({num, den}));
      return;
    }
  }
  if (text.substr(0, 5) == "CPLX:") {
    size_t comma = text.find(',', 5);
    if (comma != std::string_view::npos) {
      set_complex(out, text_to_number(text.substr(5, comma - 5)),
                  text_to_number(text.substr(comma + 1)));
      return;
    }
  }
  if (text.size() == 4 && starts_with_word(text, "true")) return set_boolean(out, true);
  if (text.size() == 5 && starts_with_word(text, "false")) return set_boolean(out, false);
  out.number = text_to_number(text);
}

Value storage_text_to_value(std::string_view text) {
  Value v;
  storage_text_to_value(text, v);
  return v;
}

std::string value_to_display_text(const Value& v) {
  if (v.is_boolean) return std::string(truth_text(v.number));
  if (v.is_rational) return rational_display_text(v.num, v.den);
  if (v.is_complex) return complex_display_text(v.number, v.imag);
  if (v.is_number) return number_to_text(v.number);
  return v.text;
}

std::string rational_display_text(int64_t num, int64_t den) {
  Rational q = rational_normalized({num, den});
  if (q.den == 1) return integer_text(q.num);
  return integer_text(q.num) + "/" + integer_text(q.den);
}

// Tiny parts count as 0; "i"/"-i" for unit imaginary parts; "a + bi" or
// "a - bi" with the magnitude of a negative imaginary part.
std::string complex_display_text(double re, double im) {
  if (std::fabs(re) < kComplexDisplayZero) re = 0.0;
  if (std::fabs(im) < kComplexDisplayZero) im = 0.0;
  if (im == 0.0) return number_to_text(re);
  std::string imag_text = im == 1.0 ? "i" : (im == -1.0 ? "-i" : number_to_text(im) + "i");
  if (re == 0.0) return imag_text;
  if (im > 0) return number_to_text(re) + " + " + imag_text;
  return number_to_text(re) + " - " + (im == -1.0 ? "i" : number_to_text(-im) + "i");
}

}  // namespace tarvel
