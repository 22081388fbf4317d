#pragma once
// Exact rational numbers: a 64-bit numerator over a 64-bit denominator.
// All arithmetic on the two members wraps modulo 2^64, as scripts expect;
// nothing here is undefined behaviour, whatever the operands.

#include <cstdint>
#include <string>
#include <string_view>

#include "types/value.h"

namespace tarvel {
enum class BinOp : uint8_t;  // the operators of the syntax tree (ast/expr.h)
}

namespace tarvel {

struct Rational {
  int64_t num = 0;
  int64_t den = 1;
};

// Nearest 64-bit integer, halves to even; NaN gives 0, values beyond the
// range give INT64_MIN or INT64_MAX.
int64_t round_half_even_to_int64(double x);

// Greatest common divisor of |a| and |b|; gcd(0, 0) is 1.
int64_t rational_gcd(int64_t a, int64_t b);
// den >= 1, lowest terms, zero as 0/1. A zero denominator prints
// "Division by zero in rational number (denominator = 0)" and gives 0/1.
void rational_normalize(int64_t& num, int64_t& den);
Rational rational_normalized(Rational q);
// Continued-fraction approximation with denominators up to 10^9.
Rational rational_from_double(double x);

Rational rational_add(Rational a, Rational b);
Rational rational_sub(Rational a, Rational b);
Rational rational_mul(Rational a, Rational b);
// Division by zero prints "Division by zero in rational arithmetic", gives 0/1.
Rational rational_div(Rational a, Rational b);
// Integer power; zero to a negative power prints
// "Division by zero in negative rational power" and gives 0/1.
Rational rational_pow(Rational base, int64_t exponent);

// The pair a value supplies: its own pair when rational, otherwise the
// continued fraction of its number (a text counts as 0).
Rational rational_of(const Value& v);
// Fills out (completely) with the rational value q.
void set_rational(Value& out, Rational q);

// The rational branch of a binary operator: taken when either operand is
// rational and neither is complex. Returns false when the operator is not
// handled here (the caller then goes on with the complex or plain rules);
// otherwise out holds the result.
bool rational_binop(BinOp op, const Value& l, const Value& r, Value& out);

// Script functions RAT, NUM, DEN, RINV, RABS (nullptr for a missing argument).
Value rational_fn_rat(const Value* x, const Value* y);
Value rational_fn_num(const Value* x, const Value* y);
Value rational_fn_den(const Value* x, const Value* y);
Value rational_fn_rinv(const Value* x, const Value* y);
Value rational_fn_rabs(const Value* x, const Value* y);
// The function of a lower-cased name ("rat", "num", ...), or nullptr.
NumberTypeFn rational_builtin(std::string_view name);

// Compound assignment (+= -= *= /=, op is ADD, SUB, MUL or DIV) on the
// rational path: taken when the stored text is a "RAT:" text or rhs is
// rational. The old value is the stored pair (or the stored number rounded
// to an integer), rhs its pair (or its number rounded to an integer).
// Returns false when the path does not apply; otherwise out_text is the new
// "RAT:" storage text.
bool rational_compound_assign(std::string_view stored, BinOp op, const Value& rhs,
                              std::string& out_text);

}  // namespace tarvel
