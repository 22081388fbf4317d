// Literal values and the truth test of conditions.

#include "types/value.h"

namespace tarvel {

double rational_to_double(int64_t num, int64_t den) {
  if (den == 0) return 0.0;
  return static_cast<double>(static_cast<long double>(num) / static_cast<long double>(den));
}

void set_text(Value& v, std::string_view text) {
  v.reset();
  v.is_number = false;
  v.text.assign(text);
}

void set_boolean(Value& v, bool truth) {
  v.reset();
  v.is_boolean = true;
  v.number = truth ? 1.0 : 0.0;
}

void set_rational(Value& v, int64_t num, int64_t den) {
  v.reset();
  v.is_rational = true;
  v.num = num;
  v.den = den;
  v.number = rational_to_double(num, den);
}

void set_complex(Value& v, double re, double im) {
  v.reset();
  v.is_complex = true;
  v.number = re;
  v.imag = im;
}

Value make_number(double number) {
  Value v;
  set_number(v, number);
  return v;
}

Value make_text(std::string_view text) {
  Value v;
  set_text(v, text);
  return v;
}

Value make_boolean(bool truth) {
  Value v;
  set_boolean(v, truth);
  return v;
}

Value make_rational(int64_t num, int64_t den) {
  Value v;
  set_rational(v, num, den);
  return v;
}

Value make_complex(double re, double im) {
  Value v;
  set_complex(v, re, im);
  return v;
}

// A condition is true when a numeric value is non-zero (complex values count
// by their real part, NaN as false) or a text is not empty; blanks count.
bool value_is_true(const Value& v) {
  if (v.is_number) return v.number != 0.0 && v.number == v.number;
  return !v.text.empty();
}

}  // namespace tarvel
