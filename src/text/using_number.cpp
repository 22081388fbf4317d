// Numbers through PRINT USING fields. A value is first cut to 16 significant
// decimal digits (its exact decimal expansion rounded half up at the 16th
// digit) and then rounded half up again to the digits the field shows, so
// 2.675 writes as 2.68 although the double is slightly below 2.675.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "text/using_number.h"

namespace tarvel::using_detail {
namespace {

// Significant digits kept of a double before any field rounding.
constexpr int kSignificantDigits = 16;
// Digits of the exact expansion looked at; only the 17th matters for half
// up, the rest guard against printf rounding reaching it.
constexpr int kExpansionDigits = 40;
// Largest exponent digits of the compact and the overflow forms.
constexpr int kOverflowExponentDigits = 1;
// Whole numbers of up to this many digits are written out in full where no
// field limits them; larger ones take the compact exponent form.
constexpr int kMaxPlainIntegerDigits = 16;
// An overflowing integer part switches to the exponent form when it needs
// more than this many positions beyond the field's.
constexpr int kOverflowDigitsBeforeExponent = 3;

// A non-negative decimal: 0.d1 d2 … dcount × 10^point; count 0 is zero.
struct Decimal {
  char digits[kExpansionDigits + 2];
  int count = 0;
  int point = 0;

  char at(int i) const { return i >= 0 && i < count ? digits[i] : '0'; }
};

void strip_trailing_zeros(Decimal& d) {
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
}

// Keeps the first `keep` digits, rounding half up on the next one.
void round_at(Decimal& d, int keep) {
  if (keep >= d.count) return;
  if (keep < 0) {
    d.count = 0;
    return;
  }
  const bool up = d.digits[keep] >= '5';
  d.count = keep;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits[0] = '1';
      d.count = 1;
      ++d.point;
    }
  }
  strip_trailing_zeros(d);
}

// |x| (finite) cut to 16 significant digits, rounded half up.
Decimal decimal_of(double x) {
  Decimal d;
  x = std::fabs(x);
  if (x == 0) return d;
  char buf[kExpansionDigits + 16];
  std::snprintf(buf, sizeof buf, "%.*e", kExpansionDigits, x);
  d.digits[0] = buf[0];
  int n = 1;
  const char* p = buf + 2;
  while (*p >= '0' && *p <= '9') d.digits[n++] = *p++;
  d.count = n;
  d.point = std::atoi(p + 1) + 1;
  round_at(d, kSignificantDigits);
  strip_trailing_zeros(d);
  return d;
}

void append_repeated(std::string& out, char c, int n) {
  if (n > 0) out.append(static_cast<size_t>(n), c);
}

void append_integer(std::string& out, long long n) {
  char buf[24];
  const int len = std::snprintf(buf, sizeof buf, "%lld", n);
  out.append(buf, static_cast<size_t>(len));
}

// "inf", "-inf", "nan", "-nan" as the number text writes them.
void append_non_finite(std::string& out, double x) {
  if (std::signbit(x)) out += '-';
  out += std::isnan(x) ? "nan" : "inf";
}

// The integer digits of d (empty for a value below 1), with a "," between
// groups of three when asked.
void append_integer_digits(std::string& out, const Decimal& d, int count, bool commas) {
  for (int i = 0; i < count; ++i) {
    out += d.at(i);
    const int left = count - 1 - i;
    if (commas && left > 0 && left % 3 == 0) out += ',';
  }
}

// The part before the point: [sign][$]digits, or the "0" units digit when
// the integer part is 0 and a position is free for it.
std::string integer_body(const NumericField& f, bool negative, const Decimal& d, int int_digits,
                         bool commas) {
  std::string body;
  if (f.leading_sign) {
    body += negative ? '-' : '+';
  } else if (negative && !f.trailing_plus && !f.trailing_minus) {
    body += '-';
  }
  if (f.dollar) body += '$';
  if (int_digits > 0) {
    append_integer_digits(body, d, int_digits, commas);
  } else if (static_cast<int>(body.size()) < f.width) {
    body += '0';
  }
  return body;
}

void append_padded(std::string& out, const NumericField& f, const std::string& body) {
  append_repeated(out, f.star_fill ? '*' : ' ', f.width - static_cast<int>(body.size()));
  out += body;
}

void append_decimals(std::string& out, const NumericField& f, const Decimal& d, int first) {
  if (!f.has_point) return;
  out += '.';
  for (int i = 0; i < f.decimals; ++i) out += d.at(first + i);
}

void append_trailing_sign(std::string& out, const NumericField& f, bool negative) {
  if (f.trailing_plus) out += negative ? '-' : '+';
  if (f.trailing_minus) out += negative ? '-' : ' ';
}

// "E", the sign and the exponent zero-padded to `digits`; an exponent that
// needs more digits is written in full after a "%".
void append_exponent(std::string& out, int exponent, int digits) {
  out += 'E';
  out += exponent < 0 ? '-' : '+';
  char buf[16];
  const int len = std::snprintf(buf, sizeof buf, "%d", std::abs(exponent));
  if (len > digits) out += '%';
  append_repeated(out, '0', digits - len);
  out.append(buf, static_cast<size_t>(len));
}

// Exponent form: as many mantissa integer digits as the field has digit
// positions, less one kept for the sign when the field has no explicit one.
void append_exponent_form(std::string& out, const NumericField& f, double x, int exp_digits) {
  const bool negative = x < 0;
  const bool explicit_sign = f.leading_sign || f.trailing_plus || f.trailing_minus;
  int int_digits = std::max(0, f.digit_positions - (explicit_sign ? 0 : 1));
  if (int_digits == 0 && f.decimals == 0) int_digits = 1;  // at least one digit shows
  Decimal d = decimal_of(x);
  int exponent = 0;
  if (d.count > 0) {
    round_at(d, int_digits + f.decimals);
    exponent = d.point - int_digits;
  }
  std::string body = integer_body(f, negative, d, int_digits, false);
  if (static_cast<int>(body.size()) > f.width) out += '%';
  append_padded(out, f, body);
  append_decimals(out, f, d, int_digits);
  append_exponent(out, exponent, exp_digits);
  append_trailing_sign(out, f, negative);
}

void append_fixed_form(std::string& out, const NumericField& f, double x) {
  const bool negative = x < 0;
  Decimal d = decimal_of(x);
  round_at(d, d.point + f.decimals);
  const int int_digits = d.count > 0 ? std::max(0, d.point) : 0;
  const std::string body = integer_body(f, negative, d, int_digits, f.commas);
  const int excess = static_cast<int>(body.size()) - f.width;
  if (excess > kOverflowDigitsBeforeExponent) {
    out += '%';
    append_exponent_form(out, f, x, kOverflowExponentDigits);
    return;
  }
  if (excess > 0) out += '%';
  append_padded(out, f, body);
  append_decimals(out, f, d, d.point);
  append_trailing_sign(out, f, negative);
}

}  // namespace

// Infinities and NaNs fit no field: they write as "%inf", "%-inf", "%nan".
void append_numeric_field(std::string& out, const NumericField& field, double x) {
  if (!std::isfinite(x)) {
    out += '%';
    append_non_finite(out, x);
    return;
  }
  if (field.carets > 0) {
    append_exponent_form(out, field, x, field.carets - 2);
  } else {
    append_fixed_form(out, field, x);
  }
}

void append_compact_number(std::string& out, double x) {
  if (!std::isfinite(x)) return append_non_finite(out, x);
  const Decimal d = decimal_of(x);
  if (d.count == 0) {
    out += '0';
    return;
  }
  if (x < 0) out += '-';
  const int exponent = d.point - 1;
  if (exponent < -3 || exponent > 15) {
    out += d.digits[0];
    out += '.';
    out.append(d.digits + 1, static_cast<size_t>(d.count - 1));
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    append_integer(out, std::abs(exponent));
    return;
  }
  if (d.point <= 0) {
    out += "0.";
    append_repeated(out, '0', -d.point);
    out.append(d.digits, static_cast<size_t>(d.count));
    return;
  }
  for (int i = 0; i < d.point; ++i) out += d.at(i);
  if (d.count > d.point) {
    out += '.';
    out.append(d.digits + d.point, static_cast<size_t>(d.count - d.point));
  }
}

// "%" and the value rounded half up to a whole number: "%5", "%-5", "%4"
// for 3.5, "%0" and "%-0" below one half; beyond 16 digits the compact form.
void append_unfielded_number(std::string& out, double x) {
  out += '%';
  if (!std::isfinite(x)) return append_non_finite(out, x);
  Decimal d = decimal_of(x);
  round_at(d, d.point);
  if (d.count > 0 && d.point > kMaxPlainIntegerDigits) return append_compact_number(out, x);
  if (x < 0) out += '-';
  if (d.count == 0) {
    out += '0';
    return;
  }
  for (int i = 0; i < d.point; ++i) out += d.at(i);
}

}  // namespace tarvel::using_detail
