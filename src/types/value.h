#pragma once
// Value: the one record every expression evaluates to. It holds a number, a
// text, a boolean (the numbers 1 and 0), a complex number or an exact
// rational number; the flags tell which.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "types/bit_cast.h"

namespace tarvel {

struct Value {
  // The four flags come first and stay together: kind_flags reads them as
  // one word.
  bool is_number = true;     // numeric (number, boolean, complex or rational); false: text
  bool is_boolean = false;   // result of a comparison or a boolean literal; number is 1 or 0
  bool is_complex = false;   // number is the real part, imag the imaginary part
  bool is_rational = false;  // exact num/den; number holds num/den as a double
  int64_t num = 0;
  int64_t den = 1;
  double number = 0.0;
  std::string text;  // the text value; empty for numeric results
  double imag = 0.0;

  // Puts the value back in the fresh state (the number 0). Keeps the text's
  // buffer so reuse of a slot does not allocate.
  void reset() {
    is_number = true;
    is_boolean = false;
    is_complex = false;
    is_rational = false;
    num = 0;
    den = 1;
    number = 0.0;
    text.clear();
    imag = 0.0;
  }
};

// Copies the kind flags but is_number, and the numeric fields, of `from`
// into `to`; the text and its buffer stay as they are.
inline void copy_numeric_fields(const Value& from, Value& to) {
  to.is_boolean = from.is_boolean;
  to.is_complex = from.is_complex;
  to.is_rational = from.is_rational;
  to.num = from.num;
  to.den = from.den;
  to.number = from.number;
  to.imag = from.imag;
}

// The four kind flags of v read as one word, for the hot paths that only
// need to know whether v is a plain number (kPlainNumberFlags) or a boolean
// (kBooleanFlags).
inline uint32_t kind_flags(const Value& v) {
  uint32_t word = 0;
  std::memcpy(&word, &v.is_number, sizeof word);
  return word;
}
inline constexpr uint32_t kPlainNumberFlags = bit_cast<uint32_t>(std::array<bool, 4>{true, false, false, false});
inline constexpr uint32_t kBooleanFlags = bit_cast<uint32_t>(std::array<bool, 4>{true, true, false, false});

// Literal values. make_rational stores the pair as given (no normalising) and
// computes number = num / den in extended precision.
Value make_number(double number);
Value make_text(std::string_view text);
Value make_boolean(bool truth);
Value make_rational(int64_t num, int64_t den);
Value make_complex(double re, double im);

// In-place setters for a value that is already fresh or will be overwritten
// (no allocation for numeric results).
inline void set_number(Value& v, double number) {
  v.reset();
  v.number = number;
}
void set_text(Value& v, std::string_view text);
void set_boolean(Value& v, bool truth);
void set_rational(Value& v, int64_t num, int64_t den);
void set_complex(Value& v, double re, double im);

// num / den divided in long double, rounded to double (0 when den is 0).
double rational_to_double(int64_t num, int64_t den);

// A numeric script function of the complex and rational families, called
// with its first two arguments as the evaluator read them (nullptr when the
// call has fewer arguments).
using NumberTypeFn = Value (*)(const Value* a1, const Value* a2);

// The number a numeric argument supplies: `number`, or 0 for a text value.
inline double number_of(const Value& v) { return v.is_number ? v.number : 0.0; }

// Truth of a condition: a numeric value is true when number != 0 (the real
// part for complex values; NaN counts as false), a text when it is not empty.
bool value_is_true(const Value& v);

}  // namespace tarvel
