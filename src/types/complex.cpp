// Complex arithmetic and the complex script functions.

#include "types/complex.h"

#include <cmath>
#include <limits>

#include "ast/expr.h"
#include "base/report.h"
#include "text/number_text.h"

namespace tarvel {
namespace {

constexpr std::string_view kDivisionMessage = "Division by zero in complex arithmetic";
constexpr std::string_view kLogMessage = "Domain error in CLOG(0)";
// Parts closer than this compare equal.
constexpr double kEqualityTolerance = 1e-12;
constexpr double kHalfPi = 1.5707963267948966;
// 1 / ln 10: multiplying a natural logarithm by it gives the base-10 one.
constexpr double kLog10E = 0.4342944819032518;

double sinh_of(double x) { return (std::exp(x) - std::exp(-x)) / 2; }
double cosh_of(double x) { return (std::exp(x) + std::exp(-x)) / 2; }

// sin(a + bi) = sin a cosh b + (cos a sinh b)i. For b = 0 the factors are cosh 0 = 1 and sinh 0 =
// 0, so a real argument gives the ordinary sine.
Complex complex_sin(Complex z) {
  return {std::sin(z.re) * cosh_of(z.im), std::cos(z.re) * sinh_of(z.im)};
}
Complex complex_cos(Complex z) {
  return {std::cos(z.re) * cosh_of(z.im), -(std::sin(z.re) * sinh_of(z.im))};
}
Complex complex_sinh(Complex z) {
  return {sinh_of(z.re) * std::cos(z.im), cosh_of(z.re) * std::sin(z.im)};
}
Complex complex_cosh(Complex z) {
  return {cosh_of(z.re) * std::cos(z.im), sinh_of(z.re) * std::sin(z.im)};
}

// asin z = -i log(iz + sqrt(1 - z^2)).
Complex complex_asin(Complex z) {
  Complex w = complex_sqrt(complex_sub({1.0, 0.0}, complex_mul(z, z)));
  // {-z.im, z.re} is iz, written out instead of multiplied. For z = 1, w is 0 and the logarithm of
  // i is 0 + (pi/2)i, so the next line returns a real part of pi/2.
  Complex l = complex_log(complex_add({-z.im, z.re}, w));
  return {l.im, -l.re};
}

// atan z = (i/2) log((1 - iz) / (1 + iz)).
Complex complex_atan(Complex z) {
  Complex l = complex_log(complex_div({1.0 + z.im, -z.re}, {1.0 - z.im, z.re}));
  // Multiplying l by i/2 swaps the parts and negates the new real one. For z = 1 the quotient is
  // -i, l is -(pi/2)i and the result is pi/4.
  return {-0.5 * l.im, 0.5 * l.re};
}

// A cosine of exactly 0 + 0i takes the zero-divisor path of complex_div: its message is printed
// and the tangent is 0 + 0i.
Complex complex_tan(Complex z) { return complex_div(complex_sin(z), complex_cos(z)); }
Complex complex_tanh(Complex z) { return complex_div(complex_sinh(z), complex_cosh(z)); }

Complex complex_log10(Complex z) {
  Complex l = complex_log(z);
  // A zero argument has already printed the CLOG message in complex_log; the scaling leaves its
  // -inf + 0i as it is.
  return {l.re * kLog10E, l.im * kLog10E};
}

// acos z = pi/2 - asin z.
Complex complex_acos(Complex z) {
  Complex s = complex_asin(z);
  return {kHalfPi - s.re, -s.im};
}

}  // namespace

Complex complex_of(const Value& v) {
  if (!v.is_number) return {};
  // imag is read only when is_complex is set, so whatever it holds in a plain number has no
  // effect.
  return {v.number, v.is_complex ? v.imag : 0.0};
}

void set_complex(Value& out, Complex z) { set_complex(out, z.re, z.im); }

// p = |a|, q = |b|: the larger times sqrt(1 + (smaller/larger)^2).
double complex_hypot(double a, double b) {
  double p = std::fabs(a), q = std::fabs(b);
  // Returning early for a zero part keeps 0/0 out of the ratios below. For 3 and 4 the last line
  // computes 4 * sqrt(0.5625 + 1) = 5.
  if (p == 0) return q;
  if (q == 0) return p;
  if (p >= q) return p * std::sqrt(1 + (q / p) * (q / p));
  return q * std::sqrt((p / q) * (p / q) + 1);
}

Complex complex_add(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
Complex complex_sub(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }
Complex complex_mul(Complex a, Complex b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// (a + bi) / (c + di), scaled by the larger of |c| and |d|.
Complex complex_div(Complex a, Complex b) {
  if (b.re == 0 && b.im == 0) {
    report_error(kDivisionMessage);
    return {};
  }
  // Dividing by the larger part keeps |r| at most 1 and avoids squaring the divisor. (1 + 2i) / (3
  // + 4i) takes the second branch: r = 0.75, s = 6.25, giving 0.44 + 0.08i.
  if (std::fabs(b.re) >= std::fabs(b.im)) {
    double r = b.im / b.re, s = b.re + b.im * r;
    return {(a.re + a.im * r) / s, (a.im - a.re * r) / s};
  }
  double r = b.re / b.im, s = b.im + b.re * r;
  return {(a.im + a.re * r) / s, (a.im * r - a.re) / s};
}

Complex complex_pow(Complex z, Complex w) {
  // A zero base must be settled before complex_log, which would print the CLOG message and return
  // -inf.
  if (z.re == 0 && z.im == 0) {
    return (w.re == 0 && w.im == 0) ? Complex{1.0, 0.0} : Complex{};
  }
  // The principal logarithm picks one of the possible powers. Rounding shows: i^2 goes through
  // exp(pi i), so its imaginary part comes out near 1e-16 and not exactly 0.
  return complex_exp(complex_mul(w, complex_log(z)));
}

// Principal root: t = sqrt((m + |a|) / 2) on the real side, the imaginary
// part taking the sign of b when a < 0.
Complex complex_sqrt(Complex z) {
  double m = complex_hypot(z.re, z.im);
  // Past this test t is above 0 in both branches, so the divisions by t are defined.
  if (m == 0) return {};
  if (z.re >= 0) {
    // m and z.re are both non-negative here, so the sum loses no digits to cancellation. For 3 +
    // 4i: m = 5, t = 2, result 2 + 1i.
    double t = std::sqrt(0.5 * (m + z.re));
    return {t, 0.5 * z.im / t};
  }
  // With z.re negative, m - z.re is again a sum of magnitudes. -3 + 4i gives t = 2 and 1 + 2i; -3
  // - 4i gives 1 - 2i.
  double t = std::sqrt(0.5 * (m - z.re));
  return {0.5 * std::fabs(z.im) / t, z.im >= 0 ? t : -t};
}

Complex complex_exp(Complex z) {
  double e = std::exp(z.re);
  return {e * std::cos(z.im), e * std::sin(z.im)};
}

Complex complex_log(Complex z) {
  if (z.re == 0 && z.im == 0) {
    report_error(kLogMessage);
    return {-std::numeric_limits<double>::infinity(), 0.0};
  }
  // atan2 picks the quadrant from both signs, so the imaginary part lies in -pi..pi; log(-1 + 0i)
  // is 0 + pi i.
  return {std::log(complex_hypot(z.re, z.im)), std::atan2(z.im, z.re)};
}

bool complex_binop(BinOp op, const Value& l, const Value& r, Value& out) {
  if (!l.is_complex && !r.is_complex) return false;
  // Both operands are copied before out is written, so out may be the same object as l or r.
  const Complex a = complex_of(l), b = complex_of(r);
  switch (op) {
    case BinOp::ADD: return set_complex(out, complex_add(a, b)), true;
    case BinOp::SUB: return set_complex(out, complex_sub(a, b)), true;
    case BinOp::MUL: return set_complex(out, complex_mul(a, b)), true;
    case BinOp::DIV: return set_complex(out, complex_div(a, b)), true;
    case BinOp::POW: return set_complex(out, complex_pow(a, b)), true;
    case BinOp::EQ:
    case BinOp::NE: {
      // The tolerance is absolute and applies to each part separately. A NaN part fails the
      // comparison, so such values count as unequal.
      const bool equal = std::fabs(a.re - b.re) < kEqualityTolerance && std::fabs(a.im - b.im) < kEqualityTolerance;
      // For NE the right-hand comparison is false, which inverts equal.
      return set_boolean(out, equal == (op == BinOp::EQ)), true;
    }
    default: return false;
  }
}

namespace {

Complex arg_of(const Value* v) { return v == nullptr ? Complex{} : complex_of(*v); }

Value complex_value(Complex z) {
  Value out;
  set_complex(out, z);
  return out;
}

}  // namespace

// COMPLEX(x [, y]): number of x + (number of y, or 0)i.
Value complex_fn_complex(const Value* x, const Value* y) {
  return complex_value({x ? number_of(*x) : 0.0, y ? number_of(*y) : 0.0});
}
Value complex_fn_real(const Value* z, const Value*) { return make_number(arg_of(z).re); }
Value complex_fn_imag(const Value* z, const Value*) { return make_number(arg_of(z).im); }
Value complex_fn_cabs(const Value* z, const Value*) {
  Complex c = arg_of(z);
  return make_number(complex_hypot(c.re, c.im));
}
Value complex_fn_carg(const Value* z, const Value*) {
  Complex c = arg_of(z);
  // Unlike CLOG, a zero argument is no error here: atan2(0, 0) is 0 and nothing is printed.
  return make_number(std::atan2(c.im, c.re));
}
Value complex_fn_conj(const Value* z, const Value*) {
  Complex c = arg_of(z);
  return complex_value({c.re, -c.im});
}
// RECT(r, t): r cos t + (r sin t)i; needs both arguments.
Value complex_fn_rect(const Value* r, const Value* t) {
  if (r == nullptr || t == nullptr) return complex_value({});
  double m = number_of(*r), a = number_of(*t);
  return complex_value({m * std::cos(a), m * std::sin(a)});
}

namespace {

// A one-argument complex function: a missing argument gives 0 + 0i (and
// prints nothing).
Value complex_unary(const Value* z, Complex (*fn)(Complex)) {
  return complex_value(z == nullptr ? Complex{} : fn(complex_of(*z)));
}

}  // namespace

// Since complex_unary skips the function for a missing argument, CEXP then gives 0 + 0i and not
// exp(0) = 1; the same holds for CCOS and CCOSH.
Value complex_fn_cexp(const Value* z, const Value*) { return complex_unary(z, complex_exp); }
Value complex_fn_clog(const Value* z, const Value*) { return complex_unary(z, complex_log); }
Value complex_fn_clog10(const Value* z, const Value*) { return complex_unary(z, complex_log10); }
Value complex_fn_csqrt(const Value* z, const Value*) { return complex_unary(z, complex_sqrt); }
Value complex_fn_csin(const Value* z, const Value*) { return complex_unary(z, complex_sin); }
Value complex_fn_ccos(const Value* z, const Value*) { return complex_unary(z, complex_cos); }
Value complex_fn_ctan(const Value* z, const Value*) { return complex_unary(z, complex_tan); }
Value complex_fn_csinh(const Value* z, const Value*) { return complex_unary(z, complex_sinh); }
Value complex_fn_ccosh(const Value* z, const Value*) { return complex_unary(z, complex_cosh); }
Value complex_fn_ctanh(const Value* z, const Value*) { return complex_unary(z, complex_tanh); }
Value complex_fn_casin(const Value* z, const Value*) { return complex_unary(z, complex_asin); }
Value complex_fn_cacos(const Value* z, const Value*) { return complex_unary(z, complex_acos); }
Value complex_fn_catan(const Value* z, const Value*) { return complex_unary(z, complex_atan); }

NumberTypeFn complex_builtin(std::string_view name) {
  struct Entry {
    std::string_view name;
    NumberTypeFn fn;
  };
  // Each function listed takes two arguments, used or not, so that all fit NumberTypeFn. A script
  // function missing from this table is not found by name.
  static constexpr Entry kTable[] = {
      {"complex", complex_fn_complex}, {"real", complex_fn_real},   {"imag", complex_fn_imag},
      {"cabs", complex_fn_cabs},       {"carg", complex_fn_carg},   {"conj", complex_fn_conj},
      {"rect", complex_fn_rect},       {"cexp", complex_fn_cexp},   {"clog", complex_fn_clog},
      {"clog10", complex_fn_clog10},   {"csqrt", complex_fn_csqrt}, {"csin", complex_fn_csin},
      {"ccos", complex_fn_ccos},       {"ctan", complex_fn_ctan},   {"csinh", complex_fn_csinh},
      {"ccosh", complex_fn_ccosh},     {"ctanh", complex_fn_ctanh}, {"casin", complex_fn_casin},
      {"cacos", complex_fn_cacos},     {"catan", complex_fn_catan}};
  // The comparison is exact and does no case folding, so the caller has to pass the name in lower
  // case.
  for (const Entry& e : kTable)
    if (e.name == name) return e.fn;
  return nullptr;
}

namespace {

bool is_cplx_text(std::string_view s) {
  // The prefix is case-sensitive and the comma is required: "CPLX:1,2" qualifies, "CPLX:12" does
  // not.
  return s.substr(0, 5) == "CPLX:" && s.find(',', 5) != std::string_view::npos;
}

// The old value of a compound assignment on the complex path.
Complex stored_complex(std::string_view stored) {
  if (is_cplx_text(stored)) return complex_of(storage_text_to_value(stored));
  if (stored.substr(0, 4) == "RAT:") {
    size_t slash = stored.find('/', 4);
    if (slash != std::string_view::npos) {
      // "RAT:3/4" splits into "3" and "4" and gives 0.75; a zero denominator gives 0 without a
      // message. With no slash the whole text goes to text_to_number below.
      double num = text_to_number(stored.substr(4, slash - 4));
      double den = text_to_number(stored.substr(slash + 1));
      return {den == 0 ? 0.0 : num / den, 0.0};
    }
  }
  return {text_to_number(stored), 0.0};
}

}  // namespace

bool complex_compound_assign(std::string_view stored, BinOp op, const Value& rhs,
                             std::string& out_text) {
  if (!is_cplx_text(stored) && !rhs.is_complex) return false;
  if (op != BinOp::ADD && op != BinOp::SUB && op != BinOp::MUL && op != BinOp::DIV) return false;
  Complex old = stored_complex(stored);
  // The real part comes from number_of, not complex_of, which would turn any text into 0.
  Complex add{number_of(rhs), rhs.is_complex ? rhs.imag : 0.0};
  Complex result = op == BinOp::ADD   ? complex_add(old, add)
                   : op == BinOp::SUB ? complex_sub(old, add)
                   : op == BinOp::MUL ? complex_mul(old, add)
                                      : complex_div(old, add);
  Value v;
  set_complex(v, result);
  // stored has been fully read by now, so it may be a view of the string that out_text refers to.
  // A zero divisor also ends here, storing 0 + 0i after the message.
  out_text = value_to_storage_text(v);
  return true;
}

}  // namespace tarvel
