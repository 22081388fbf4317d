// The portable pair behind float_chars.h, for C++ libraries without the
// floating-point to_chars and from_chars (libc++ before version 14, as in the
// WebAssembly build). Where the library has them this file is empty.
//
// Writing: the C library's printf "%.*g" (in the WebAssembly build musl's,
// which converts exactly with big-integer arithmetic and rounds ties to
// even, as to_chars does). Reading: fast_float for decimal texts (exact,
// whatever the number of digits) and an exact reader of its own for
// hexadecimal ones (musl's strtod rounds some subnormal results the wrong
// way). Nothing here depends on a locale other than "C", which this build
// never leaves.

#include "text/float_chars.h"

#if !defined(__cpp_lib_to_chars)

#include <fast_float/fast_float.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace tarvel {

std::to_chars_result float_to_chars(char* first, char* last, double x, int precision) {
  const int room = static_cast<int>(last - first);
  // snprintf writes a terminator: the text is written into a buffer with
  // room for it and copied.
  char text[64];
  const int n = std::snprintf(text, sizeof text, "%.*g", precision, x);
  if (n < 0 || n >= static_cast<int>(sizeof text) || n > room) return {last, std::errc::value_too_large};
  for (int i = 0; i < n; ++i) first[i] = text[i];
  return {first + n, std::errc{}};
}

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Digits kept exactly: 15 hexadecimal digits are 60 bits, more than the 53
// of a double plus its rounding bit; the rest only count as "not zero".
constexpr int kKeptHexDigits = 15;
// Exponents beyond this give infinity or zero whatever the digits.
constexpr long kExponentCap = 100000;

// m * 2^exponent, with `sticky` telling that nonzero bits below m were
// dropped, rounded to the nearest double (ties to even), subnormals and
// overflow included.
double nearest_double(uint64_t m, long exponent, bool sticky) {
  if (m == 0) return 0.0;
  const int width = std::bit_width(m);
  const long top = exponent + width - 1;  // the exponent of the leading bit
  if (top > 1023) return HUGE_VAL;
  const long keep = top >= -1022 ? 53 : top + 1075;  // bits the double holds
  if (keep < 0) return 0.0;
  const int shift = width - static_cast<int>(keep);
  if (shift <= 0) return std::ldexp(static_cast<double>(m), static_cast<int>(exponent));
  const uint64_t kept = m >> shift;
  const bool half = ((m >> (shift - 1)) & 1) != 0;
  const bool below = sticky || (m & ((uint64_t{1} << (shift - 1)) - 1)) != 0;
  const uint64_t rounded = kept + (half && (below || (kept & 1)) ? 1 : 0);
  return std::ldexp(static_cast<double>(rounded), static_cast<int>(exponent + shift));
}

// A hexadecimal float without "0x": digits, optional point and digits,
// optional "p" with a signed decimal exponent.
std::from_chars_result hex_from_chars(const char* first, const char* last, double& value) {
  const char* p = first;
  uint64_t m = 0;
  long exponent = 0;
  int kept = 0;
  bool sticky = false, any = false, point = false;
  for (; p < last; ++p) {
    if (*p == '.' && !point) {
      point = true;
      continue;
    }
    const int d = hex_digit(*p);
    if (d < 0) break;
    any = true;
    if (kept < kKeptHexDigits) {
      m = m * 16 + static_cast<uint64_t>(d);
      if (m != 0) ++kept;
      if (point) exponent -= 4;
    } else {
      sticky = sticky || d != 0;
      if (!point) exponent += 4;
    }
  }
  if (!any) return {first, std::errc::invalid_argument};
  if (p < last && (*p == 'p' || *p == 'P')) {
    const char* q = p + 1;
    const bool negative = q < last && *q == '-';
    if (q < last && (*q == '+' || *q == '-')) ++q;
    if (q < last && *q >= '0' && *q <= '9') {
      long e = 0;
      for (; q < last && *q >= '0' && *q <= '9'; ++q) {
        if (e < kExponentCap) e = e * 10 + (*q - '0');
      }
      exponent += negative ? -e : e;
      p = q;
    }
  }
  value = nearest_double(m, exponent, sticky);
  return {p, std::errc{}};
}

}  // namespace

std::from_chars_result float_from_chars(const char* first, const char* last, double& value,
                                        std::chars_format format) {
  if (format == std::chars_format::hex) return hex_from_chars(first, last, value);
  const auto result = fast_float::from_chars(first, last, value, fast_float::chars_format::general);
  return {result.ptr, result.ec};
}

}  // namespace tarvel

#endif
