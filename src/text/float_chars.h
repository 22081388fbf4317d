#pragma once
// The two conversions between doubles and their texts that the number texts
// are built on: std::to_chars and std::from_chars where the C++ library has
// them for floating point, otherwise an exact portable pair
// (float_chars_portable.cpp) that gives the same bytes and values.

#include <charconv>

namespace tarvel {

#if defined(__cpp_lib_to_chars)

// x in the general form with `precision` significant digits, as printf "%.*g".
inline std::to_chars_result float_to_chars(char* first, char* last, double x, int precision) {
  return std::to_chars(first, last, x, std::chars_format::general, precision);
}
// The whole-text conversion of a sign-free decimal (general) or hexadecimal
// (hex, without "0x") number, correctly rounded.
inline std::from_chars_result float_from_chars(const char* first, const char* last, double& value,
                                               std::chars_format format) {
  return std::from_chars(first, last, value, format);
}

#else

std::to_chars_result float_to_chars(char* first, char* last, double x, int precision);
// A result beyond the double range gives infinity or zero (never
// result_out_of_range), which is what the callers make of that error.
std::from_chars_result float_from_chars(const char* first, const char* last, double& value,
                                        std::chars_format format);

#endif

}  // namespace tarvel
