// Numbers as text: BIN$, HEX$, OCT$, BASE$ and FORMAT$.
#include <cmath>

#include "base/report.h"
#include "eval/arg_rules.h"
#include "eval/string_lib.h"
#include "text/number_text.h"

namespace tarvel {
namespace {

constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// 2^63: the first double beyond the 64-bit signed range.
constexpr double kTwoTo63 = 9223372036854775808.0;
// Longest digit text of a 64-bit value (base 2).
constexpr size_t kMaxDigits = 64;

// A whole double as a 64-bit signed integer, saturated at the range ends;
// NaN gives 0.
int64_t saturate_to_int64(double whole) {
  if (std::isnan(whole)) return 0;
  if (whole >= kTwoTo63) return INT64_MAX;
  if (whole < -kTwoTo63) return INT64_MIN;
  return static_cast<int64_t>(whole);
}

// The digits of v in base 2 to 36, most significant first, into buf (which
// holds kMaxDigits); returns the count ("0" for 0).
size_t digits_of(uint64_t v, unsigned base, char* buf) {
  char reversed[kMaxDigits];
  size_t n = 0;
  do {
    reversed[n++] = kDigits[v % base];
    v /= base;
  } while (v != 0);
  for (size_t i = 0; i < n; ++i) buf[i] = reversed[n - 1 - i];
  return n;
}

// The two's-complement digits of x rounded (ties to even): the shortest
// form, or exactly `digits` characters (lowest digits, zero-filled).
std::string pattern_digits(double x, unsigned base, int32_t digits, std::string_view function) {
  const uint64_t v = static_cast<uint64_t>(saturate_to_int64(std::nearbyint(x)));
  char buf[kMaxDigits];
  const size_t n = digits_of(v, base, buf);
  if (digits <= 0) return std::string(buf, n);
  const size_t want = static_cast<size_t>(digits);
  if (!text_size_allowed(want, function)) return {};
  if (want <= n) return std::string(buf + n - want, want);
  std::string out(want - n, '0');
  out.append(buf, n);
  return out;
}

int sign_of(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

}  // namespace

std::string text_bin(double x, int32_t digits) { return pattern_digits(x, 2, digits, "BIN$"); }
std::string text_hex(double x, int32_t digits) { return pattern_digits(x, 16, digits, "HEX$"); }
std::string text_oct(double x, int32_t digits) { return pattern_digits(x, 8, digits, "OCT$"); }

// BASE$: the magnitude of x truncated toward zero (saturated to 64 bits) in
// the base, zero-filled to width, then "-" for a negative value.
std::string int_to_base(double x, int32_t base, int32_t width) {
  if (base < 2 || base > 36) {
    report_error("Base out of range in BASE$ (must be 2..36)");
    return {};
  }
  const int64_t v = saturate_to_int64(std::trunc(x));
  // Unsigned negation also gives the magnitude of the most negative value.
  const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  char buf[kMaxDigits];
  const size_t n = digits_of(magnitude, static_cast<unsigned>(base), buf);
  const size_t zeros = width > 0 && static_cast<size_t>(width) > n ? static_cast<size_t>(width) - n : 0;
  if (!text_size_allowed(zeros + n + 1, "BASE$")) return {};
  std::string out;
  if (v < 0) out += '-';
  out.append(zeros, '0');
  out.append(buf, n);
  return out;
}

// FORMAT$: d = the characters after the pattern's first "."; x is rounded
// half away from zero to d decimals and shown with at least d decimals.
std::string format_fixed(double x, std::string_view pattern) {
  const size_t first = pattern.find_first_not_of(' ');
  if (first == std::string_view::npos) return number_to_text(x);
  pattern = pattern.substr(first, pattern.find_last_not_of(' ') - first + 1);
  const double s = sign_of(x);
  const size_t point = pattern.find('.');
  if (point == std::string_view::npos) return number_to_text(std::trunc(x + s * 0.5));
  const size_t d = pattern.size() - point - 1;
  const double f = std::pow(10.0, static_cast<double>(d));
  const double scaled = x * f;
  // Beyond the double's range every decimal is already there.
  const double r = std::isfinite(scaled) && std::isfinite(f) ? std::trunc(scaled + s * 0.5) / f : x;
  std::string t = number_to_text(r);
  const size_t t_point = t.find('.');
  if (t_point == std::string::npos) {
    t += '.';
    t.append(d, '0');
  } else if (t.size() - t_point - 1 < d) {
    t.append(d - (t.size() - t_point - 1), '0');
  }
  return t;
}

}  // namespace tarvel
