#pragma once
// Shared argument rules of the built-in functions: reading a count, the
// ceiling on the size of a text a function may build, and the one way a
// function reports its message before returning its neutral result.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvel {

// Largest text a built-in function builds (string$, space$, replace$, join$,
// zero-filled digits): above it the function reports and returns "".
inline constexpr std::size_t kMaxTextBytes = 1'000'000'000;

// A count, position or subscript taken from a number: floor to a 32-bit
// signed integer. NaN and values outside the 32-bit range give INT32_MIN,
// which every caller treats as out of range.
[[nodiscard]] inline int32_t to_count(double x) {
  // Truncation, then one step down for a negative fraction, is the floor
  // without a library call. The comparisons are false for NaN, which
  // therefore takes the fallback; below -2^31 the floor is out of range too.
  if (x >= -2147483648.0 && x < 2147483648.0) {
    const auto t = static_cast<int32_t>(x);
    return static_cast<double>(t) > x ? t - 1 : t;
  }
  return INT32_MIN;
}

// Prints "Text too long in <function> (limit 1000000000 bytes)".
void report_text_too_long(std::string_view function);
// True when a result of n bytes may be built; otherwise reports the text as
// too long and gives false.
[[nodiscard]] bool text_size_allowed(std::size_t n, std::string_view function);

}  // namespace tarvel
