#pragma once
// The rule of every binary operator, written once. The number-only
// evaluator instantiates number_rule<op> for each operator; the general
// evaluator, compound assignment, the checker's folding of literal bounds
// and CASE IS go through the same definitions (value_rule adds what texts,
// rationals and complex numbers do before the numbers' rule).

#include <cmath>
#include <cstdint>

#include "ast/expr.h"
#include "types/value.h"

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
// Notes that INT32_MIN \ -1 wrapped (integer_divide's rare case).
[[gnu::cold]] void note_whole_divide_wraps();
// The same on operands already rounded. Inline: it is the body of every
// number-only \ and MOD.
inline double integer_divide(int32_t a, int32_t b, bool remainder) {
  // 32-bit division; only INT32_MIN / -1 would trap: -a wraps to INT32_MIN.
  if (b == -1) [[unlikely]] {
    if (a == INT32_MIN && !remainder) note_whole_divide_wraps();
    return remainder ? 0.0 : static_cast<double>(static_cast<int32_t>(-static_cast<int64_t>(a)));
  }
  return remainder ? static_cast<double>(a % b) : static_cast<double>(a / b);
}
// Truth of a number for NOT, AND, OR and XOR.
inline bool number_truth(double x) { return x != 0.0 && !std::isnan(x); }

// a op b on two numbers (a boolean is its number 1 or 0): kind 1 for a
// number, 2 for a boolean, 0 when \ or MOD would divide by a divisor that
// rounds to 0 (value_rule prints that message) and for NOT and "&", which
// have no rule on two numbers.
template <BinOp op>
[[gnu::always_inline]] inline PlainResult number_rule(double a, double b) {
  switch (op) {
    case BinOp::ADD: return {a + b, 1};
    case BinOp::SUB: return {a - b, 1};
    case BinOp::MUL: return {a * b, 1};
    case BinOp::DIV:
      if (b == 0.0) [[unlikely]] {
        note_division_by_zero();
        return {0.0, 1};
      }
      return {a / b, 1};
    case BinOp::POW: return {std::pow(a, b), 1};
    case BinOp::IDIV:
    case BinOp::MOD: {
      const int32_t divisor = round_to_int32(b);
      if (divisor == 0) return {0.0, 0};
      return {integer_divide(round_to_int32(a), divisor, op == BinOp::MOD), 1};
    }
    case BinOp::LT: return {a < b ? 1.0 : 0.0, 2};
    case BinOp::GT: return {a > b ? 1.0 : 0.0, 2};
    case BinOp::LE: return {a <= b ? 1.0 : 0.0, 2};
    case BinOp::GE: return {a >= b ? 1.0 : 0.0, 2};
    case BinOp::EQ: return {a == b ? 1.0 : 0.0, 2};
    case BinOp::NE: return {a != b ? 1.0 : 0.0, 2};
    case BinOp::AND: return {number_truth(a) && number_truth(b) ? 1.0 : 0.0, 2};
    case BinOp::OR: return {number_truth(a) || number_truth(b) ? 1.0 : 0.0, 2};
    case BinOp::XOR: return {number_truth(a) != number_truth(b) ? 1.0 : 0.0, 2};
    case BinOp::NOT:
    case BinOp::CONCAT: return {0.0, 0};
  }
  return {0.0, 0};
}

// number_rule for an operator known only at run time.
inline PlainResult number_rule(BinOp op, double a, double b) {
  switch (op) {
    case BinOp::ADD: return number_rule<BinOp::ADD>(a, b);
    case BinOp::SUB: return number_rule<BinOp::SUB>(a, b);
    case BinOp::MUL: return number_rule<BinOp::MUL>(a, b);
    case BinOp::DIV: return number_rule<BinOp::DIV>(a, b);
    case BinOp::POW: return number_rule<BinOp::POW>(a, b);
    case BinOp::IDIV: return number_rule<BinOp::IDIV>(a, b);
    case BinOp::MOD: return number_rule<BinOp::MOD>(a, b);
    case BinOp::LT: return number_rule<BinOp::LT>(a, b);
    case BinOp::GT: return number_rule<BinOp::GT>(a, b);
    case BinOp::LE: return number_rule<BinOp::LE>(a, b);
    case BinOp::GE: return number_rule<BinOp::GE>(a, b);
    case BinOp::EQ: return number_rule<BinOp::EQ>(a, b);
    case BinOp::NE: return number_rule<BinOp::NE>(a, b);
    case BinOp::AND: return number_rule<BinOp::AND>(a, b);
    case BinOp::OR: return number_rule<BinOp::OR>(a, b);
    case BinOp::XOR: return number_rule<BinOp::XOR>(a, b);
    case BinOp::NOT:
    case BinOp::CONCAT: break;
  }
  return {0.0, 0};
}

// Whether a comparison holds for two operands whose order is `order`
// (negative: the left one is smaller, 0: equal, positive: greater). The
// comparisons of texts (CASE IS), of fractions and of CASE IS on numbers,
// where an unordered NaN counts as smaller.
constexpr bool order_holds(BinOp op, int order) {
  switch (op) {
    case BinOp::EQ: return order == 0;
    case BinOp::NE: return order != 0;
    case BinOp::LT: return order < 0;
    case BinOp::LE: return order <= 0;
    case BinOp::GT: return order > 0;
    case BinOp::GE: return order >= 0;
    default: return false;
  }
}

// old \= v: old and v rounded to the nearest integer (ties to even), the
// quotient truncated toward zero; 0 when v rounds to 0. Unlike "\" it is
// not limited to 32 bits.
double compound_whole_divide(double old, double v);

// old op= v on numbers for the compound operators += -= *= /= \= ^= (op
// the operator before "=").
inline double compound_rule(BinOp op, double old, double v) {
  if (op == BinOp::IDIV) return compound_whole_divide(old, v);
  return number_rule(op, old, v).value;
}

// L op R on any two values, for every operator but NOT: the rational
// rules, then the complex ones, then texts ("&", "+" on texts, "=" and
// "<>" on anything but two numbers, the truth of texts for AND, OR, XOR),
// then number_rule on the numbers (a text counts as 0). l may be taken
// over (its text becomes the result of "&" and "+").
void value_rule(BinOp op, Value& l, const Value& r, Value& out);

}  // namespace tarvel
