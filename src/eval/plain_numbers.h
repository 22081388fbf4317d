#pragma once
// Number-only expression trees (number literals, variables, array elements
// and every operator but "&") evaluated straight to a double, without
// result slots. Each node of such a tree keeps an evaluator made for its
// operator and the kinds of its operands, so an evaluation is one direct
// computation per operator instead of a walk through the general rules.

#include <cmath>
#include <cstdint>

#include "ast/expr.h"

namespace tarvel {

// round_to_int32 for the values that are not already 32-bit integers.
int32_t round_to_int32_slow(double x);
// The note that x, an operand of \ or MOD, is beyond 32 bits.
[[gnu::cold, gnu::noinline]] void note_whole_operand_range(double x);
// The note that a "/" divides by zero and gives 0.
[[gnu::cold, gnu::noinline]] void note_division_by_zero();
// Nearest 32-bit integer, ties to even; NaN and values outside the range
// give INT32_MIN (with a note: this is the rounding of \ and MOD operands).
inline int32_t round_to_int32(double x) {
  if (x >= -2147483648.0 && x <= 2147483647.0) {
    const auto i = static_cast<int32_t>(x);
    if (static_cast<double>(i) == x) return i;
  }
  return round_to_int32_slow(x);
}
// l \ r or l MOD r; r must not be 0. Worked in 64 bits so that
// INT32_MIN / -1 cannot trap; the quotient wraps to 32 bits.
double integer_divide(double l, double r, bool remainder);
// The same on operands already rounded.
double integer_divide(int32_t a, int32_t b, bool remainder);
// Truth of a number for NOT, AND, OR and XOR.
inline bool number_truth(double x) { return x != 0.0 && !std::isnan(x); }

// a op b on two plain numbers as a plain tree computes it: 1 for a number,
// 2 for a boolean, 0 for "&" and for \ or MOD by a divisor that rounds to 0.
int plain_binop_of(BinOp op, double a, double b, double& out);

// The evaluator for node n of a plain tree whose operands already have
// theirs.
PlainEvaluator plain_evaluator_for(const ExprNode& n);

// The value of a plain tree on plain numbers: 1 for a number, 2 for a
// boolean (out 1 or 0), 0 when an operand is anything else (text, boolean
// text, complex, rational, a missing array element) or a divisor of \ or
// MOD rounds to 0. A 0 leaves everything as it was, so the caller
// evaluates the tree the general way instead.
inline int plain_number(const ExprNode& n, double& out) {
  const PlainResult r = n.plain_fn(n);
  if (r.kind != 0) out = r.value;
  return r.kind;
}

}  // namespace tarvel
