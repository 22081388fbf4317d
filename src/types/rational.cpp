// Rational arithmetic on 64-bit pairs. Numerators and denominators wrap
// modulo 2^64 (computed in unsigned arithmetic), and the few operations that
// could trap or be undefined (INT64_MIN / -1, INT64_MIN % -1, |INT64_MIN|)
// are guarded.

#include "types/rational.h"

#include <cmath>
#include <utility>

#include "ast/expr.h"
#include "base/messages.h"
#include "base/report.h"
#include "text/number_text.h"

namespace tarvel {
namespace {

constexpr std::string_view kDivisionMessage = "Division by zero in rational arithmetic";
constexpr std::string_view kNegativePowerMessage = "Division by zero in negative rational power";

// Continued fractions stop before a denominator beyond this bound.
constexpr int64_t kMaxFractionDenominator = 1000000000;
// ... and after this many terms.
constexpr int kMaxFractionTerms = 64;
// Relative error at which an approximation is close enough.
constexpr double kFractionTolerance = 1e-12;
// A remainder this small ends the expansion (the value is a convergent).
constexpr double kFractionRemainderFloor = 1e-15;
// 2^63: doubles at or beyond it do not fit a signed 64-bit integer.
constexpr double kTwoPow63 = 9223372036854775808.0;

int64_t wrap_add(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
int64_t wrap_sub(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
int64_t wrap_mul(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
int64_t wrap_neg(int64_t a) { return static_cast<int64_t>(0 - static_cast<uint64_t>(a)); }
int64_t wrap_abs(int64_t a) { return a < 0 ? wrap_neg(a) : a; }

// Truncating division without the INT64_MIN / -1 trap.
int64_t safe_div(int64_t a, int64_t b) {
  if (b == 0) return 0;
  if (b == -1) return wrap_neg(a);
  return a / b;
}

// A double known to lie in the 64-bit range, truncated toward zero.
int64_t truncate_in_range(double x) {
  if (!(x > -kTwoPow63 && x < kTwoPow63)) return x > 0 ? INT64_MAX : INT64_MIN;
  return static_cast<int64_t>(x);
}

bool is_rat_text(std::string_view s) {
  return s.substr(0, 4) == "RAT:" && s.find('/', 4) != std::string_view::npos;
}

}  // namespace

int64_t round_half_even_to_int64(double x) {
  if (std::isnan(x)) return 0;
  return truncate_in_range(std::nearbyint(x));
}

namespace {

uint64_t magnitude(int64_t a) {
  return a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
}

// Euclid on magnitudes; unsigned, so |INT64_MIN| = 2^63 is handled exactly.
uint64_t magnitude_gcd(uint64_t u, uint64_t v) {
  while (v != 0) {
    uint64_t t = u % v;
    u = v;
    v = t;
  }
  return u == 0 ? 1 : u;
}

}  // namespace

// gcd(a, b) of |a| and |b|; gcd(0, 0) is 1. Only gcd(INT64_MIN, 0 or
// INT64_MIN) = 2^63 does not fit and wraps to INT64_MIN.
int64_t rational_gcd(int64_t a, int64_t b) {
  return static_cast<int64_t>(magnitude_gcd(magnitude(a), magnitude(b)));
}

// den 0 -> message and 0/1; num 0 -> 0/1; sign to the numerator; lowest
// terms. Worked on magnitudes so that INT64_MIN members reduce as far as
// they can; a denominator of 2^63 that cannot be reduced stays wrapped.
void rational_normalize(int64_t& num, int64_t& den) {
  if (den == 0) {
    report_error(msg::kZeroDenominator);
    num = 0;
    den = 1;
    return;
  }
  if (num == 0) {
    den = 1;
    return;
  }
  bool negative = (num < 0) != (den < 0);
  uint64_t n = magnitude(num), d = magnitude(den);
  uint64_t g = magnitude_gcd(n, d);
  n /= g;
  d /= g;
  num = static_cast<int64_t>(negative ? 0 - n : n);
  den = static_cast<int64_t>(d);
}

Rational rational_normalized(Rational q) {
  rational_normalize(q.num, q.den);
  return q;
}

// Continued fraction of |x|: convergents h/k until the denominator would
// pass 10^9, the error is within 1e-12 relative, the remainder vanishes, or
// 64 terms are used. NaN gives 0/1; magnitudes beyond 2^63 saturate.
Rational rational_from_double(double x) {
  if (x == 0.0 || std::isnan(x)) return {0, 1};
  bool negative = x < 0;
  double v = std::fabs(x);
  if (v >= kTwoPow63) return {negative ? -INT64_MAX : INT64_MAX, 1};
  int64_t h1 = 1, h0 = 0, k1 = 0, k0 = 1;
  double f = v;
  for (int terms = 1;;) {
    int64_t a = truncate_in_range(f);
    int64_t h = wrap_add(wrap_mul(a, h1), h0);
    int64_t k = wrap_add(wrap_mul(a, k1), k0);
    if (k > kMaxFractionDenominator) break;
    h0 = h1, h1 = h, k0 = k1, k1 = k;
    double approx = rational_to_double(h1, k1);
    if (std::fabs(v - approx) <= kFractionTolerance * std::fmax(v, 1.0)) break;
    double r = f - static_cast<double>(a);
    if (r <= kFractionRemainderFloor) break;
    f = 1.0 / r;
    if (++terms > kMaxFractionTerms) break;
  }
  return rational_normalized({negative ? wrap_neg(h1) : h1, k1});
}

// a/b + c/d with g = gcd(b, d): (a (d/g) + c (b/g)) / (d (b/g)).
Rational rational_add(Rational a, Rational b) {
  int64_t g = rational_gcd(a.den, b.den);
  int64_t bg = safe_div(a.den, g);
  int64_t num = wrap_add(wrap_mul(a.num, safe_div(b.den, g)), wrap_mul(b.num, bg));
  return rational_normalized({num, wrap_mul(b.den, bg)});
}

Rational rational_sub(Rational a, Rational b) {
  int64_t g = rational_gcd(a.den, b.den);
  int64_t bg = safe_div(a.den, g);
  int64_t num = wrap_sub(wrap_mul(a.num, safe_div(b.den, g)), wrap_mul(b.num, bg));
  return rational_normalized({num, wrap_mul(b.den, bg)});
}

// a/b * c/d, cross-cancelled first: e = gcd(a, d), f = gcd(c, b).
Rational rational_mul(Rational a, Rational b) {
  int64_t e = rational_gcd(a.num, b.den);
  int64_t f = rational_gcd(b.num, a.den);
  int64_t num = wrap_mul(safe_div(a.num, e), safe_div(b.num, f));
  int64_t den = wrap_mul(safe_div(a.den, f), safe_div(b.den, e));
  return rational_normalized({num, den});
}

Rational rational_div(Rational a, Rational b) {
  if (b.num == 0) {
    report_error(kDivisionMessage);
    return {0, 1};
  }
  return rational_mul(a, {b.den, b.num});
}

// (n/d)^e by binary exponentiation of numerator and denominator separately;
// a negative exponent inverts the base first. x^0 is 1, also for x = 0.
Rational rational_pow(Rational base, int64_t exponent) {
  if (exponent == 0) return {1, 1};
  uint64_t bits = static_cast<uint64_t>(exponent);
  if (exponent < 0) {
    if (base.num == 0) {
      report_error(kNegativePowerMessage);
      return {0, 1};
    }
    std::swap(base.num, base.den);
    bits = 0 - bits;
  }
  base = rational_normalized(base);
  uint64_t num = 1, den = 1;
  uint64_t pn = static_cast<uint64_t>(base.num), pd = static_cast<uint64_t>(base.den);
  while (bits != 0) {
    if (bits & 1) num *= pn, den *= pd;
    bits >>= 1;
    if (bits != 0) pn *= pn, pd *= pd;
  }
  return rational_normalized({static_cast<int64_t>(num), static_cast<int64_t>(den)});
}

Rational rational_of(const Value& v) {
  if (v.is_rational) return {v.num, v.den};
  return rational_from_double(number_of(v));
}

void set_rational(Value& out, Rational q) { set_rational(out, q.num, q.den); }

namespace {

bool rational_power(const Value& l, const Value& r, Value& out) {
  double e = number_of(r);
  if (e != std::nearbyint(e)) return false;  // not whole (or NaN): real power
  set_rational(out, rational_pow(rational_of(l), truncate_in_range(e)));
  return true;
}

// The ordering of a/b and c/d by the cross products a d and c b, computed in
// extended precision: negative, zero or positive.
int rational_order(Rational a, Rational b) {
  long double left = static_cast<long double>(a.num) * static_cast<long double>(b.den);
  long double right = static_cast<long double>(b.num) * static_cast<long double>(a.den);
  return left < right ? -1 : (left > right ? 1 : 0);
}

}  // namespace

bool rational_binop(BinOp op, const Value& l, const Value& r, Value& out) {
  if (!(l.is_rational || r.is_rational) || l.is_complex || r.is_complex) return false;
  if (op == BinOp::POW) return rational_power(l, r, out);
  const Rational a = rational_of(l), b = rational_of(r);
  switch (op) {
    case BinOp::ADD: return set_rational(out, rational_add(a, b)), true;
    case BinOp::SUB: return set_rational(out, rational_sub(a, b)), true;
    case BinOp::MUL: return set_rational(out, rational_mul(a, b)), true;
    case BinOp::DIV: return set_rational(out, rational_div(a, b)), true;
    case BinOp::EQ:
    case BinOp::NE: {
      const bool same = a.num == b.num && a.den == b.den;
      return set_boolean(out, same == (op == BinOp::EQ)), true;
    }
    case BinOp::LT: return set_boolean(out, rational_order(a, b) < 0), true;
    case BinOp::GT: return set_boolean(out, rational_order(a, b) > 0), true;
    case BinOp::LE: return set_boolean(out, rational_order(a, b) <= 0), true;
    case BinOp::GE: return set_boolean(out, rational_order(a, b) >= 0), true;
    default: return false;
  }
}

// RAT(x, y): round both to integers and normalise; RAT(x): continued
// fraction of x; RAT(): 0/1.
Value rational_fn_rat(const Value* x, const Value* y) {
  Value out;
  if (x == nullptr) {
    set_rational(out, Rational{});
  } else if (y == nullptr) {
    set_rational(out, rational_from_double(number_of(*x)));
  } else {
    set_rational(out, rational_normalized({round_half_even_to_int64(number_of(*x)),
                                           round_half_even_to_int64(number_of(*y))}));
  }
  return out;
}

// NUM(x): the numerator of a rational, else the number truncated toward 0.
Value rational_fn_num(const Value* x, const Value*) {
  if (x == nullptr) return Value{};
  if (x->is_rational) return make_number(static_cast<double>(x->num));
  return make_number(std::trunc(number_of(*x)));
}

// DEN(x): the denominator of a rational, else 1.
Value rational_fn_den(const Value* x, const Value*) {
  if (x == nullptr) return Value{};
  return make_number(x->is_rational ? static_cast<double>(x->den) : 1.0);
}

// RINV(x): the pair of x with its members exchanged, normalised.
Value rational_fn_rinv(const Value* x, const Value*) {
  if (x == nullptr) return Value{};
  Rational q = rational_of(*x);
  Value out;
  set_rational(out, rational_normalized({q.den, q.num}));
  return out;
}

// RABS(x): |num|/den for a rational, else the plain |number|.
Value rational_fn_rabs(const Value* x, const Value*) {
  if (x == nullptr) return Value{};
  if (!x->is_rational) return make_number(std::fabs(number_of(*x)));
  Value out;
  set_rational(out, rational_normalized({wrap_abs(x->num), x->den}));
  return out;
}

NumberTypeFn rational_builtin(std::string_view name) {
  struct Entry {
    std::string_view name;
    NumberTypeFn fn;
  };
  static constexpr Entry kTable[] = {{"rat", rational_fn_rat},   {"num", rational_fn_num},
                                     {"den", rational_fn_den},   {"rinv", rational_fn_rinv},
                                     {"rabs", rational_fn_rabs}};
  for (const Entry& e : kTable)
    if (e.name == name) return e.fn;
  return nullptr;
}

bool rational_compound_assign(std::string_view stored, BinOp op, const Value& rhs,
                              std::string& out_text) {
  bool stored_rational = is_rat_text(stored);
  if (!stored_rational && !rhs.is_rational) return false;
  if (op != BinOp::ADD && op != BinOp::SUB && op != BinOp::MUL && op != BinOp::DIV) return false;
  Rational old{round_half_even_to_int64(text_to_number(stored)), 1};
  if (stored_rational) {
    Value v = storage_text_to_value(stored);
    old = {v.num, v.den};
  }
  Rational add = rhs.is_rational ? Rational{rhs.num, rhs.den}
                                 : Rational{round_half_even_to_int64(number_of(rhs)), 1};
  Rational result = op == BinOp::ADD   ? rational_add(old, add)
                    : op == BinOp::SUB ? rational_sub(old, add)
                    : op == BinOp::MUL ? rational_mul(old, add)
                                       : rational_div(old, add);
  Value v;
  set_rational(v, result);
  out_text = value_to_storage_text(v);
  return true;
}

}  // namespace tarvel
