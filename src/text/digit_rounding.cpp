// Rounding a double to 16 significant digits and back, as storing a number
// in a variable does, computed with integers instead of through the text.
//
// For x = m * 2^q the 16 digits are d = round(x * 10^k) with k = 15 -
// floor(log10 x); x * 10^k = m * 5^k * 2^(q + k) is an exact product of at
// most 192 bits, so d and its rounding (half to even) are exact. The result
// is the double nearest d / 10^k: a quotient of doubles gives it within two
// units in the last place, and exact comparisons of d with the midpoints
// between neighbouring doubles settle it (ties to even). The common case
// (10^k an exact double, x * 10^k below 2^53) needs only double arithmetic;
// the rest of 1e-40 .. 1e16 first tries double-double arithmetic, which
// knows a bound on its error and gives up next to a tie; magnitudes outside
// 1e-40 .. 1e16 take the text route, which is the definition itself.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "text/number_text.h"
#include "types/bit_cast.h"

namespace tarvel {
namespace {

using u128 = unsigned __int128;

constexpr int kMaxScale = 55;        // 5^55 < 2^128
constexpr int kMaxNarrowScale = 27;  // 5^27 < 2^64
constexpr uint64_t kMantissaBits = (uint64_t{1} << 52) - 1;
constexpr uint64_t kHiddenBit = uint64_t{1} << 52;
constexpr uint64_t kTwoPow53 = uint64_t{1} << 53;
constexpr uint64_t kSixteenDigitsEnd = 10000000000000000;  // 10^16
constexpr int kExactDoublePowers = 22;                     // 10^22 is the last exact double
// Corrections of the quotient before giving up (two are the most seen).
constexpr int kMaxCorrections = 6;

constexpr std::array<u128, kMaxScale + 1> powers_of_five() {
  std::array<u128, kMaxScale + 1> p{};
  p[0] = 1;
  for (int i = 1; i <= kMaxScale; ++i) p[i] = p[i - 1] * 5;
  return p;
}
constexpr std::array<u128, kMaxScale + 1> kPowersOfFive = powers_of_five();

// Correctly rounded powers of ten (the compiler rounds the literals).
constexpr double kPowersOfTen[kMaxScale + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
    1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27,
    1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38, 1e39, 1e40, 1e41,
    1e42, 1e43, 1e44, 1e45, 1e46, 1e47, 1e48, 1e49, 1e50, 1e51, 1e52, 1e53, 1e54, 1e55};

// 10^-k, correctly rounded.
constexpr double kTenthPowers[kMaxScale + 1] = {
    1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9,  1e-10, 1e-11,
    1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22, 1e-23,
    1e-24, 1e-25, 1e-26, 1e-27, 1e-28, 1e-29, 1e-30, 1e-31, 1e-32, 1e-33, 1e-34, 1e-35,
    1e-36, 1e-37, 1e-38, 1e-39, 1e-40, 1e-41, 1e-42, 1e-43, 1e-44, 1e-45, 1e-46, 1e-47,
    1e-48, 1e-49, 1e-50, 1e-51, 1e-52, 1e-53, 1e-54, 1e-55};

// 10^k as hi + lo: hi is 10^k correctly rounded, lo the rest rounded, so
// |10^k - hi - lo| <= 2^-106 * 10^k. Made from the exact 5^k (10^k = 5^k * 2^k).
struct SplitDouble {
  double hi, lo;
};
constexpr std::array<SplitDouble, kMaxScale + 1> split_powers_of_ten() {
  std::array<SplitDouble, kMaxScale + 1> t{};
  for (int k = 0; k <= kMaxScale; ++k) {
    const u128 five = kPowersOfFive[k];
    const double hi = static_cast<double>(five);  // to nearest
    const u128 hi_exact = static_cast<u128>(hi);
    double lo = five >= hi_exact ? static_cast<double>(five - hi_exact)
                                 : -static_cast<double>(hi_exact - five);
    double scaled_hi = hi;
    for (int i = 0; i < k; ++i) scaled_hi *= 2, lo *= 2;  // exact
    t[k] = {scaled_hi, lo};
  }
  return t;
}
constexpr std::array<SplitDouble, kMaxScale + 1> kSplitPowersOfTen = split_powers_of_ten();

// 10^j for j from -41 to 16, correctly rounded (next to the true power
// the estimate they give is corrected by the digit count).
constexpr int kDecadesFrom = 41;
constexpr double kDecades[] = {1e-41, 1e-40, 1e-39, 1e-38, 1e-37, 1e-36, 1e-35, 1e-34, 1e-33, 1e-32,
                               1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22,
                               1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12,
                               1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,
                               1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,
                               1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,  1e16};

// A 192-bit unsigned integer, least significant word first.
struct Wide {
  uint64_t word[3] = {0, 0, 0};
};

Wide multiply(uint64_t a, u128 b) {
  const u128 low = static_cast<u128>(a) * static_cast<uint64_t>(b);
  const u128 high = static_cast<u128>(a) * static_cast<uint64_t>(b >> 64);
  const u128 middle = (low >> 64) + static_cast<uint64_t>(high);
  return {{static_cast<uint64_t>(low), static_cast<uint64_t>(middle),
           static_cast<uint64_t>(middle >> 64) + static_cast<uint64_t>(high >> 64)}};
}

int bit_length(const Wide& n) {
  for (int i = 2; i >= 0; --i)
    if (n.word[i] != 0) return 64 * i + std::bit_width(n.word[i]);
  return 0;
}

// The 64 bits of n from bit `from` up (0 <= from < 192).
uint64_t bits_from(const Wide& n, int from) {
  const int index = from / 64, shift = from % 64;
  const uint64_t low = n.word[index];
  const uint64_t high = index + 1 < 3 ? n.word[index + 1] : 0;
  return shift == 0 ? low : (low >> shift) | (high << (64 - shift));
}

// True when any of the lowest `count` bits of n is set.
bool any_low_bits(const Wide& n, int count) {
  for (int i = 0; i < 3 && count > 0; ++i, count -= 64) {
    const uint64_t mask = count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
    if ((n.word[i] & mask) != 0) return true;
  }
  return false;
}

// n * 2^shift; the caller keeps the result below 2^192.
Wide shifted_left(const Wide& n, int shift) {
  Wide r;
  const int words = shift / 64, bits = shift % 64;
  for (int i = 2; i >= words; --i) {
    uint64_t w = n.word[i - words] << bits;
    if (bits != 0 && i - words - 1 >= 0) w |= n.word[i - words - 1] >> (64 - bits);
    r.word[i] = w;
  }
  return r;
}

int compare(const Wide& a, const Wide& b) {
  for (int i = 2; i >= 0; --i)
    if (a.word[i] != b.word[i]) return a.word[i] < b.word[i] ? -1 : 1;
  return 0;
}

// The sign of a * 2^ea - b * 2^eb.
int compare_scaled(Wide a, int ea, Wide b, int eb) {
  if (ea > eb) {
    if (bit_length(a) != 0 && bit_length(a) + (ea - eb) > 192) return 1;
    a = shifted_left(a, ea - eb);
  } else if (eb > ea) {
    if (bit_length(b) != 0 && bit_length(b) + (eb - ea) > 192) return -1;
    b = shifted_left(b, eb - ea);
  }
  return compare(a, b);
}

struct Parts {
  uint64_t mantissa;  // with the hidden bit
  int exponent;       // x = mantissa * 2^exponent
};

Parts parts_of_normal(double x) {
  const uint64_t bits = bit_cast<uint64_t>(x);
  return {(bits & kMantissaBits) | kHiddenBit, static_cast<int>(bits >> 52) - 1075};
}

// round(m * 2^q * 10^k) half to even into `digits`. Returns -1 when k is
// one too small (the whole part has 17 digits), 1 when it is one too large
// (15 digits), 0 when the digits are found.
int scaled_digits(Parts x, int k, uint64_t& digits) {
  const int shift = -(x.exponent + k);
  uint64_t whole = 0;
  bool half_bit = false, below_half = false;
  if (k <= kMaxNarrowScale) {  // m * 5^k < 2^117: one 128-bit product
    const u128 n = static_cast<u128>(x.mantissa) * static_cast<uint64_t>(kPowersOfFive[k]);
    if (shift <= 0) {  // an integer already (k = 0, x >= 2^52)
      whole = x.mantissa << -shift;
    } else {
      if ((n >> shift) >> 63 != 0) return -1;
      whole = static_cast<uint64_t>(n >> shift);
      half_bit = ((n >> (shift - 1)) & 1) != 0;
      below_half = (n & ((static_cast<u128>(1) << (shift - 1)) - 1)) != 0;
    }
  } else {
    const Wide n = multiply(x.mantissa, kPowersOfFive[k]);
    if (bit_length(n) - shift > 63) return -1;
    whole = bits_from(n, shift);
    half_bit = (bits_from(n, shift - 1) & 1) != 0;
    below_half = any_low_bits(n, shift - 1);
  }
  if (whole >= kSixteenDigitsEnd) return -1;
  if (whole < kSixteenDigitsEnd / 10) return 1;
  digits = whole + (half_bit && (below_half || (whole & 1)) ? 1 : 0);
  return 0;
}

// The sign of digits - odd * 2^e * 10^k (odd * 2^e a midpoint between doubles).
int compare_with_midpoint(uint64_t digits, uint64_t odd, int e, int k) {
  const int shift = e + k;
  if (k <= kMaxNarrowScale && shift <= 0 && shift > -64) {  // both sides below 2^128
    const u128 left = static_cast<u128>(digits) << -shift;
    const u128 right = static_cast<u128>(odd) * static_cast<uint64_t>(kPowersOfFive[k]);
    return left < right ? -1 : left > right ? 1 : 0;
  }
  return compare_scaled({{digits, 0, 0}}, 0, multiply(odd, kPowersOfFive[k]), shift);
}

// The double nearest digits / 10^k (ties to even), or false when the
// corrections do not settle.
bool nearest_quotient(uint64_t digits, int k, double& out) {
  double c = static_cast<double>(digits) / kPowersOfTen[k];
  if (k <= kExactDoublePowers && digits <= kTwoPow53) {  // both exact: one rounding
    out = c;
    return true;
  }
  for (int step = 0; step < kMaxCorrections; ++step) {
    const Parts p = parts_of_normal(c);
    const int above = compare_with_midpoint(digits, 2 * p.mantissa + 1, p.exponent - 1, k);
    if (above > 0 || (above == 0 && (p.mantissa & 1))) {
      c = bit_cast<double>(bit_cast<uint64_t>(c) + 1);
      continue;
    }
    // Below a power of two the neighbour is half as far away.
    const int below = p.mantissa == kHiddenBit
                          ? compare_with_midpoint(digits, 4 * p.mantissa - 1, p.exponent - 2, k)
                          : compare_with_midpoint(digits, 2 * p.mantissa - 1, p.exponent - 1, k);
    if (below < 0 || (below == 0 && (p.mantissa & 1))) {
      c = bit_cast<double>(bit_cast<uint64_t>(c) - 1);
      continue;
    }
    out = c;
    return true;
  }
  return false;
}

// The rounding error of the product a * b (rounded to hi), exactly. With
// a fused multiply-add it is one instruction; otherwise Dekker's product
// (Veltkamp's split into halves of 26 bits, whose products are exact).
double product_error(double a, double b, double hi) {
#ifdef __FMA__
  return std::fma(a, b, -hi);
#else
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double ca = kSplitter * a, cb = kSplitter * b;
  const double a1 = ca - (ca - a), a2 = a - a1;
  const double b1 = cb - (cb - b), b2 = b - b1;
  return ((a1 * b1 - hi) + a1 * b2 + a2 * b1) + a2 * b2;
#endif
}

// floor(log10(ax)) for 1e-40 <= ax < 1e16, or one less next to a power of
// ten (the digit count corrects that). From the binary exponent (exact for
// |e| < 1650) it is the estimate or one more; the table settles which.
int decimal_exponent(double ax) {
  const int binary_exponent = static_cast<int>(bit_cast<uint64_t>(ax) >> 52) - 1023;
  const int e = (binary_exponent * 78913) >> 18;
  return ax >= kDecades[e + 1 + kDecadesFrom] ? e + 1 : e;
}

// 10^(15 - decimal_exponent(ax)) for each binade round_in_doubles sees
// (1e-7 <= ax < 1e16): the binade holds at most one power of ten, `ten`,
// and its values below it take `below`, those from it `from`. A power that
// is no exact double (k outside 0 .. 22, which the range leaves out) is NaN,
// so that the product's range test fails. Looked up and chosen by a
// comparison, with no step between: the chain of dependent operations in
// front of the product is short.
struct Binade {
  double ten;
  double below;  // 10^k
  double from;   // 10^(k - 1)
};
constexpr double exact_power_of_ten(int k) {
  return k >= 0 && k <= kExactDoublePowers ? kPowersOfTen[k] : std::numeric_limits<double>::quiet_NaN();
}
constexpr int kFirstBinade = 1023 - 24;  // 2^-24 < 1e-7
constexpr int kLastBinade = 1023 + 53;   // 1e16 < 2^54
constexpr std::array<Binade, kLastBinade - kFirstBinade + 1> binades() {
  std::array<Binade, kLastBinade - kFirstBinade + 1> t{};
  for (int i = 0; i <= kLastBinade - kFirstBinade; ++i) {
    const int e = ((kFirstBinade + i - 1023) * 78913) >> 18;  // as decimal_exponent
    const int k = 15 - e;
    t[static_cast<size_t>(i)] = {kDecades[e + 1 + kDecadesFrom], exact_power_of_ten(k), exact_power_of_ten(k - 1)};
  }
  return t;
}
constexpr std::array<Binade, kLastBinade - kFirstBinade + 1> kBinades = binades();

// The common case in double arithmetic, for x with 1e-7 <= |x| < 1e16:
// 10^k an exact double (k <= 22) and |x| * 10^k below 2^53, so the digits
// are at most 2^53 and digits / 10^k is one correctly rounded division.
// False otherwise.
//
// The product hi = ax * 10^k is rounded: ax * 10^k = hi + lo with |lo| at
// most half a unit of hi. Below 2^52 a unit of hi is at most 1/2, so hi's
// fraction and 1/2 are both whole units: a fraction other than 1/2 is at
// least a unit from it and lo cannot carry the exact product across, so
// the digits are hi rounded to an integer. Only a fraction of exactly 1/2
// needs lo (above: up, below: down, none: to even). From 2^52 hi is an
// integer and already the product rounded half to even: it is the digits.
// hi is rounded by adding and taking away 2^52 (the sum's unit is 1, and
// the addition rounds half to even), which is shorter than a round trip
// through an integer: this is the chain of dependent operations in front
// of the division, which every non-integral store waits for. The sign of x
// goes onto the divisor, off that chain (the division rounds to nearest,
// which is symmetric).
bool round_in_doubles(double x, double& out) {
  const double ax = std::fabs(x);
  if (!(ax >= 1e-7 && ax < 1e16)) return false;
  const Binade& binade = kBinades[(bit_cast<uint64_t>(ax) >> 52) - kFirstBinade];
  const double p = ax >= binade.ten ? binade.from : binade.below;
  const double hi = ax * p;
  if (!(hi >= 1e15 && hi < 0x1p53)) return false;
  constexpr double kUnitSum = 0x1p52;
  const double shift = hi < kUnitSum ? kUnitSum : 0.0;  // a select, not a branch
  double digits = (hi + shift) - shift;
  const double moved = digits - hi;  // exact; +-1/2 only at a tie
  if (std::fabs(moved) == 0.5) [[unlikely]] {
    const double lo = product_error(ax, p, hi);  // ax * 10^k = hi + lo exactly
    if (lo != 0) digits = lo > 0 ? hi + 0.5 : hi - 0.5;
  }
  out = digits / std::copysign(p, x);
  return true;
}

// round_to_16_digits for 1e-40 <= ax < 1e16 where round_in_doubles cannot
// (10^k inexact, or x * 10^k at or above 2^53), in double-double
// arithmetic. Each step knows a bound on its error far below the margin of
// 2^-30 (units of the digit, then of the half gap between doubles) it keeps
// from a tie; a value inside the margin is left to the exact integer route,
// so the result is the correctly rounded one or false.
//
// Digits: y = ax * 10^k = hi + e1 + ax * lo' with e1 exact and lo' = 10^k -
// p.hi within 2^-106 * 10^k of p.lo; with y < 10^16 every further rounding
// is below 2^-50, so g = y - whole + 9/2 is known within 2^-48 and, when it
// keeps the margin from an integer, round(y) = whole + floor(g) - 4 and no
// tie is near. Quotient: c = d * 10^-k (10^-k rounded) is within 3 units
// of d / 10^k; the residual d - c * 10^k (exact product of c and p.hi, less
// c * p.lo) scaled by 10^-k is e with v = d / 10^k = c + e within 2^-42
// units of c. c + e rounds to c2 with the exact remainder r (Fast2Sum, |e| <
// |c|), so v - c2 = r within 2^-42 units: below the margin from the half gap
// c2 is the double nearest v, unless c2 is a power of two (a smaller gap
// below), which is left to the integer route.
bool round_in_double_doubles(double ax, double& out) {
  if (!(ax >= 1e-40 && ax < 1e16)) return false;
  const int k = 15 - decimal_exponent(ax);
  if (k < 0 || k > kMaxScale) return false;
  const SplitDouble p = kSplitPowersOfTen[k];
  const double hi = ax * p.hi;
  // Kept away from 10^15 and 10^16, where y could have another digit count.
  if (!(hi >= 1e15 + 4 && hi < 1e16 - 4)) return false;
  const double lo = product_error(ax, p.hi, hi) + ax * p.lo;  // |lo| < 2.2
  const int64_t whole = static_cast<int64_t>(hi);
  const double g = (hi - static_cast<double>(whole)) + lo + 4.5;  // in (2, 8)
  const int64_t g_whole = static_cast<int64_t>(g);
  const double g_fraction = g - static_cast<double>(g_whole);
  constexpr double kMargin = 0x1p-30;
  if (!(g_fraction > kMargin && g_fraction < 1 - kMargin)) return false;
  const int64_t digits = whole + g_whole - 4;

  const double dh = static_cast<double>(digits);  // rounded above 2^53
  const double dl = static_cast<double>(digits - static_cast<int64_t>(dh));
  const double c = dh * kTenthPowers[k];
  const double m = c * p.hi;
  const double residual = ((dh - m) - product_error(c, p.hi, m)) + (dl - c * p.lo);
  const double e = residual * kTenthPowers[k];
  const double c2 = c + e;
  const double r = e - (c2 - c);
  const uint64_t bits = bit_cast<uint64_t>(c2);
  if ((bits & kMantissaBits) == 0) return false;  // a power of two
  // Half the gap between c2 and its neighbours: 2^(exponent - 53).
  const double half_gap = bit_cast<double>((bits & ~kMantissaBits) - (uint64_t{53} << 52));
  if (!(std::fabs(r) < half_gap * (1 - kMargin))) return false;
  out = c2;
  return true;
}

// round_to_16_digits for 1e-40 <= |x| < 1e16; false outside that range.
bool round_with_integers(double ax, double& out) {
  if (!(ax >= 1e-40 && ax < 1e16)) return false;
  const Parts x = parts_of_normal(ax);
  int k = 15 - decimal_exponent(ax);
  uint64_t digits = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (k < 0 || k > kMaxScale) return false;
    const int off = scaled_digits(x, k, digits);
    if (off == 0) return nearest_quotient(digits, k, out);
    k += off;
  }
  return false;
}

[[gnu::noinline]] double round_to_16_digits_slow(double x) {
  double rounded = 0;
  if (round_with_integers(std::fabs(x), rounded)) return std::copysign(rounded, x);
  char buf[32];
  const int n = number_to_chars(x, buf);
  return text_to_number(std::string_view(buf, static_cast<size_t>(n)));
}

}  // namespace

double round_to_16_digits_general(double x) {
  double rounded = 0;
  // Its range leaves out 0, the infinities and NaN.
  if (round_in_doubles(x, rounded)) return rounded;
  if (!std::isfinite(x) || x == 0) return x;
  if (round_in_double_doubles(std::fabs(x), rounded)) return std::copysign(rounded, x);
  return round_to_16_digits_slow(x);
}

}  // namespace tarvel
