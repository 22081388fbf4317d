#pragma once
// Complex numbers in double precision: the operator rules, the scaled
// division and modulus, the principal square root, and the script functions
// COMPLEX, REAL, IMAG, CABS, CARG, CONJ, RECT and CEXP ... CATAN.

#include <string>
#include <string_view>

#include "types/value.h"

namespace tarvel {
enum class BinOp : uint8_t;  // the operators of the syntax tree (ast/expr.h)
}

namespace tarvel {

struct Complex {
  double re = 0.0;
  double im = 0.0;
};

// The complex number a value supplies: number + imag i for a complex value,
// number + 0i for other numbers, 0 + 0i for a text.
Complex complex_of(const Value& v);
// Fills out (completely) with the complex value z.
void set_complex(Value& out, Complex z);

// Modulus of a + bi without overflow in the squares.
double complex_hypot(double a, double b);

Complex complex_add(Complex a, Complex b);
Complex complex_sub(Complex a, Complex b);
Complex complex_mul(Complex a, Complex b);
// Scaled division; a zero divisor prints
// "Division by zero in complex arithmetic" and gives 0 + 0i.
Complex complex_div(Complex a, Complex b);
// z^w = exp(w log z); a zero base gives 1 for a zero exponent, else 0.
Complex complex_pow(Complex z, Complex w);
Complex complex_sqrt(Complex z);
Complex complex_exp(Complex z);
// log |z| + arg(z) i; log 0 prints "Domain error in CLOG(0)", gives -inf + 0i.
Complex complex_log(Complex z);

// The complex branch of a binary operator: taken when either operand is
// complex. Returns false when the operator is not handled here (the caller
// then applies the plain rules to the real parts); otherwise out holds the
// result.
bool complex_binop(BinOp op, const Value& l, const Value& r, Value& out);

// Script functions (nullptr for a missing argument; a missing argument gives
// 0 of the result kind).
Value complex_fn_complex(const Value* x, const Value* y);
Value complex_fn_real(const Value* z, const Value* unused);
Value complex_fn_imag(const Value* z, const Value* unused);
Value complex_fn_cabs(const Value* z, const Value* unused);
Value complex_fn_carg(const Value* z, const Value* unused);
Value complex_fn_conj(const Value* z, const Value* unused);
Value complex_fn_rect(const Value* r, const Value* t);
Value complex_fn_cexp(const Value* z, const Value* unused);
Value complex_fn_clog(const Value* z, const Value* unused);
Value complex_fn_clog10(const Value* z, const Value* unused);
Value complex_fn_csqrt(const Value* z, const Value* unused);
Value complex_fn_csin(const Value* z, const Value* unused);
Value complex_fn_ccos(const Value* z, const Value* unused);
Value complex_fn_ctan(const Value* z, const Value* unused);
Value complex_fn_csinh(const Value* z, const Value* unused);
Value complex_fn_ccosh(const Value* z, const Value* unused);
Value complex_fn_ctanh(const Value* z, const Value* unused);
Value complex_fn_casin(const Value* z, const Value* unused);
Value complex_fn_cacos(const Value* z, const Value* unused);
Value complex_fn_catan(const Value* z, const Value* unused);
// The function of a lower-cased name ("complex", "cabs", "catan", ...), or nullptr.
NumberTypeFn complex_builtin(std::string_view name);

// Compound assignment (op ADD, SUB, MUL or DIV) on the complex path: taken
// when the stored text is a "CPLX:" text or rhs is complex. The old value is
// the stored complex, a stored "RAT:" fraction, or the stored number.
// Returns false when the path does not apply; otherwise out_text is the new
// "CPLX:" storage text.
bool complex_compound_assign(std::string_view stored, BinOp op, const Value& rhs,
                             std::string& out_text);

}  // namespace tarvel
