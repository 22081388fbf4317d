#pragma once
// Number and value text forms: the number text ("%.16g"), the number
// conversion of VAL, and the storage and display texts of a Value.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "types/value.h"

namespace tarvel {

// The NaN that 0/0 gives on x86: sign bit set, so it prints "-nan".
double script_nan();

// A double as printf "%.16g" writes it: 16 significant digits, exponent form
// when the decimal exponent is < -4 or >= 16, "inf", "-inf", "nan", "-nan".
std::string number_to_text(double x);
// Same, writing into buf (at least 32 bytes); returns the length. No allocation.
int number_to_chars(double x, char* buf);

// round_to_16_digits for the values that are not integers below 2^53.
double round_to_16_digits_general(double x);

// text_to_number(number_to_text(x)) for every double, but fast for the
// common cases (integers, values with at most 16 significant digits).
// Whether x is an integer below 2^53, which the rounding keeps as it is
// (the conversions are exact there; std::trunc would be a library call on
// baseline x86-64).
inline bool is_small_integer(double x) {
  return std::fabs(x) < 9007199254740992.0 && x == static_cast<double>(static_cast<int64_t>(x));
}

inline double round_to_16_digits(double x) {
  if (is_small_integer(x)) return x;
  return round_to_16_digits_general(x);
}

// The VAL conversion: leading blanks, &H/&O/&B/& integer forms, decimal
// prefix with D exponents, INF/NAN words, signed hexadecimal floats.
// Text that is not a number gives 0.
double text_to_number(std::string_view text);

// Whether the whole text, blanks around it aside, is one number as VAL
// reads it: "12", " -3.5e2 ", "&HFF"; not "", "12abc", "1/2" or "true".
[[nodiscard]] bool is_number_text(std::string_view text);

// Plain integer text ("-12", "7").
std::string integer_text(int64_t n);
// Integer text with a blank before a non-negative value (" 7", "-12").
std::string spaced_integer_text(int64_t n);

// "true"/"false", "RAT:n/d", "CPLX:re,im", the number text, or the text.
std::string value_to_storage_text(const Value& v);
// Reads a storage text back: RAT:, CPLX:, true/false (any case), a number.
Value storage_text_to_value(std::string_view text);
// In-place form for callers that reuse a Value (out is reset first).
void storage_text_to_value(std::string_view text, Value& out);

// What PRINT shows for a value.
std::string value_to_display_text(const Value& v);
// "5" or "-3/4" after normalising the pair.
std::string rational_display_text(int64_t num, int64_t den);
// "3 + 4i", "3 - i", "2.5i", "0" (parts below 1e-15 taken as 0).
std::string complex_display_text(double re, double im);

}  // namespace tarvel
