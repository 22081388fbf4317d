#include "eval/math_lib.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/messages.h"
#include "base/report.h"
#include "eval/arg_rules.h"

namespace tarvel {
namespace {

// 1 / ln 10: LOG10 multiplies the natural logarithm by it.
constexpr double kInvLn10 = 0.4342944819032518;
// Beyond this magnitude TANH is exactly 1 or -1.
constexpr double kTanhSaturation = 20.0;

// The NaN that 0.0 / 0.0 gives on the target: its sign bit is set.
double domain_nan() { return std::copysign(std::numeric_limits<double>::quiet_NaN(), -1.0); }

double fail(std::string_view message, double result) {
  report_error(message);
  return result;
}

double sign_of(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

}  // namespace

double math_abs(double x) { return std::fabs(x); }

// SGN: 1 above zero, -1 below, otherwise x itself (0, -0 or NaN).
double math_sgn(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : x); }

double math_sqr(double x) {
  if (!(x >= 0)) return fail("Domain error in SQR/SQRT (negative argument)", 0.0);
  return std::sqrt(x);
}

double math_int(double x) { return std::floor(x); }

double math_ceil(double x) {
  const double f = std::floor(x);
  return f >= x ? f : f + 1;
}

double math_fix(double x) { return std::trunc(x); }

double math_frac(double x) { return x - std::trunc(x); }

// REMAINDER (x, y) = x - y * trunc(x / y), with the sign of x.
double math_remainder(double x, double y) {
  if (y == 0) return fail("Division by zero in REMAINDER", domain_nan());
  return x - y * std::trunc(x / y);
}

double round_half_away(double x, int32_t decimals) {
  const double s = sign_of(x);
  if (decimals <= 0) return std::trunc(x + s * 0.5);
  const double p = std::pow(10.0, decimals);
  const double scaled = p * x;
  // So many decimals that the double has no digits to drop.
  if (!std::isfinite(scaled) || !std::isfinite(p)) return x;
  return std::trunc(scaled + s * 0.5) / p;
}

double math_round(double x, int32_t decimals) { return round_half_away(x, decimals); }

double math_sin(double x) { return std::sin(x); }
double math_cos(double x) { return std::cos(x); }
double math_tan(double x) { return std::tan(x); }

double math_asin(double x) {
  if (x < -1 || x > 1) return fail("Domain error in ASIN (must be between -1 and 1)", domain_nan());
  return std::atan2(x, std::sqrt(1 - x * x));
}

double math_acos(double x) {
  if (x < -1 || x > 1) return fail("Domain error in ACOS (must be between -1 and 1)", domain_nan());
  return std::atan2(std::sqrt(1 - x * x), x);
}

double math_atn(double x) { return std::atan2(x, 1.0); }
double math_atan2(double y, double x) { return std::atan2(y, x); }
double math_exp(double x) { return std::exp(x); }

double math_log10(double x) {
  if (!(x > 0)) return fail("Domain error in LOG10 (argument must be > 0)", domain_nan());
  return std::log(x) * kInvLn10;
}

double math_log(double x) {
  if (!(x > 0)) return fail(msg::kLogDomain, domain_nan());
  return std::log(x);
}

// LOG (x, b): the argument is tested first, then the base.
double math_log_base(double x, double base) {
  if (!(x > 0)) return fail(msg::kLogDomain, domain_nan());
  if (!(base > 0) || base == 1) {
    return fail("Domain error in LOG base (must be > 0 and <> 1)", domain_nan());
  }
  return std::log(x) / std::log(base);
}

double math_sinh(double x) { return (std::exp(x) - std::exp(-x)) / 2; }
double math_cosh(double x) { return (std::exp(x) + std::exp(-x)) / 2; }

double math_tanh(double x) {
  if (x > kTanhSaturation) return 1.0;
  if (x < -kTanhSaturation) return -1.0;
  const double e = std::exp(2 * x);
  return (e - 1) / (e + 1);
}

double math_isnan(double x) { return std::isnan(x) ? 1.0 : 0.0; }

double math_isinf(double x) {
  return std::fabs(x) > std::numeric_limits<double>::max() ? 1.0 : 0.0;
}

// ---- Random numbers ------------------------------------------------------
// xoshiro256** seeded through splitmix64 from the seed's bit pattern: fast,
// well distributed, and equal seeds give equal sequences.
namespace {

struct RandomState {
  uint64_t s[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull,
                   0x2545F4914F6CDD1Dull};
};
RandomState rng;

uint64_t splitmix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t next_bits() {
  uint64_t* s = rng.s;
  const uint64_t result = std::rotl(s[1] * 5, 7) * 9;
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = std::rotl(s[3], 45);
  return result;
}

}  // namespace

void math_seed(double seed) {
  uint64_t x = 0;
  if (seed == 0) seed = 0.0;  // -0 and 0 are the same seed
  std::memcpy(&x, &seed, sizeof x);
  for (uint64_t& word : rng.s) word = splitmix64(x);
}

double math_rnd() {
  // The top 53 bits give a uniform double in [0, 1).
  return static_cast<double>(next_bits() >> 11) * 0x1.0p-53;
}

double math_rnd(double x) {
  if (x < 0) math_seed(x);
  return math_rnd();
}

}  // namespace tarvel
