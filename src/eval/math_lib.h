#pragma once
// The numeric built-in functions: each takes its already-read numbers (and
// counts by the int rule) and returns a plain number. Domain errors print
// their message and return NaN (0 for a square root); nothing stops the run.

#include <cstdint>

namespace tarvel {

[[nodiscard]] double math_abs(double x);
[[nodiscard]] double math_sgn(double x);
[[nodiscard]] double math_sqr(double x);  // SQR and SQRT
[[nodiscard]] double math_int(double x);  // INT and FLOOR
[[nodiscard]] double math_ceil(double x);
[[nodiscard]] double math_fix(double x);
[[nodiscard]] double math_frac(double x);
[[nodiscard]] double math_remainder(double x, double y);
[[nodiscard]] double math_round(double x, int32_t decimals);  // ROUND (x [, n])
[[nodiscard]] double math_sin(double x);
[[nodiscard]] double math_cos(double x);
[[nodiscard]] double math_tan(double x);
[[nodiscard]] double math_asin(double x);
[[nodiscard]] double math_acos(double x);
[[nodiscard]] double math_atn(double x);  // ATN and ATAN
[[nodiscard]] double math_atan2(double y, double x);
[[nodiscard]] double math_exp(double x);
[[nodiscard]] double math_log10(double x);
[[nodiscard]] double math_log(double x);                  // LOG and LN with one argument
[[nodiscard]] double math_log_base(double x, double base);  // LOG and LN with a base
[[nodiscard]] double math_sinh(double x);
[[nodiscard]] double math_cosh(double x);
[[nodiscard]] double math_tanh(double x);
[[nodiscard]] double math_isnan(double x);  // 1 or 0
[[nodiscard]] double math_isinf(double x);  // 1 or 0

// Rounds x to n decimals with halves away from zero; n <= 0 rounds to a
// whole number. Also the rounding step of other functions.
[[nodiscard]] double round_half_away(double x, int32_t decimals);

// The run's random generator. math_rnd() draws the next number in [0, 1);
// math_rnd(x) first reseeds with x when x < 0, so equal negative seeds give
// equal sequences. math_seed reseeds (the run seeds it from the clock).
[[nodiscard]] double math_rnd();
[[nodiscard]] double math_rnd(double x);
void math_seed(double seed);

}  // namespace tarvel
