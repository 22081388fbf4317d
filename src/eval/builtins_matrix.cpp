// The MX matrix built-ins: each reads its array names as the arguments'
// text (a(), "a" and any text expression name the array a), sizes and
// indices by the int rule, factors and tolerances as numbers, and calls the
// matrix library on the run's arrays. The catalogue row holds the fewest
// arguments each needs; fewer give 0 without a message.
#include "eval/builtin_handlers.h"
#include "eval/math_lib.h"
#include "exec/runtime.h"
#include "types/matrix.h"

namespace tarvel::builtin {
namespace {

ArrayTable& arrays() { return exec_state().arrays; }

// A size of MXID, MXONES and MXRND: -1 (reported as invalid) when absent.
int32_t size_arg(const BuiltinCall& c, int i) { return c.has(i) ? c.arg_int(i) : -1; }

// F(a): queries and reductions of one array.
template <double (*F)(const ArrayTable&, std::string_view)>
void query(const BuiltinCall& c) {
  c.set_number(F(arrays(), c.arg_text(1)));
}

// F(a, d): one operand, one destination.
template <double (*F)(ArrayTable&, std::string_view, std::string_view)>
void unary(const BuiltinCall& c) {
  c.set_number(F(arrays(), c.arg_text(1), c.arg_text(2)));
}

// F(a, b, d): two operands (or two destinations), one more name.
template <double (*F)(ArrayTable&, std::string_view, std::string_view, std::string_view)>
void binary(const BuiltinCall& c) {
  c.set_number(F(arrays(), c.arg_text(1), c.arg_text(2), c.arg_text(3)));
}

// F(a, x, d): an operand, a factor or exponent, a destination.
template <double (*F)(ArrayTable&, std::string_view, double, std::string_view)>
void scaled(const BuiltinCall& c) {
  c.set_number(F(arrays(), c.arg_text(1), c.arg_number(2), c.arg_text(3)));
}

// F(a, i, d): an operand, a row or column index, a destination.
template <double (*F)(ArrayTable&, std::string_view, int32_t, std::string_view)>
void indexed(const BuiltinCall& c) {
  c.set_number(F(arrays(), c.arg_text(1), c.arg_int(2), c.arg_text(3)));
}

// F(m, r, c): a new matrix of a given shape.
template <double (*F)(ArrayTable&, std::string_view, int32_t, int32_t)>
void shaped(const BuiltinCall& c) {
  c.set_number(F(arrays(), c.arg_text(1), size_arg(c, 2), size_arg(c, 3)));
}

}  // namespace

void mxdim(const BuiltinCall& c) { shaped<mx_dim>(c); }
void mxones(const BuiltinCall& c) { shaped<mx_ones>(c); }
// MXRND(m, r, c): the elements are what RND(1) would draw, in order.
void mxrnd(const BuiltinCall& c) {
  c.set_number(mx_rnd(arrays(), c.arg_text(1), size_arg(c, 2), size_arg(c, 3), [] { return math_rnd(1.0); }));
}
void mxid(const BuiltinCall& c) { c.set_number(mx_id(arrays(), c.arg_text(1), size_arg(c, 2))); }
void mxtrans(const BuiltinCall& c) { unary<mx_trans>(c); }
void mxprod(const BuiltinCall& c) { binary<mx_prod>(c); }
void mxtrace(const BuiltinCall& c) { query<mx_trace>(c); }
void mxdet(const BuiltinCall& c) { query<mx_det>(c); }
void mxinv(const BuiltinCall& c) { unary<mx_inv>(c); }
void mxrows(const BuiltinCall& c) { query<mx_rows>(c); }
void mxcols(const BuiltinCall& c) { query<mx_cols>(c); }
void mxorder(const BuiltinCall& c) { query<mx_order>(c); }
void mxisum(const BuiltinCall& c) { query<mx_isum>(c); }
void mxiprod(const BuiltinCall& c) { query<mx_iprod>(c); }
void mxadd(const BuiltinCall& c) { binary<mx_add>(c); }
void mxsub(const BuiltinCall& c) { binary<mx_sub>(c); }
void mxscale(const BuiltinCall& c) { scaled<mx_scale>(c); }
void mxnorm(const BuiltinCall& c) { query<mx_norm>(c); }
void mxdiag(const BuiltinCall& c) { unary<mx_diag>(c); }
void mxsolve(const BuiltinCall& c) { binary<mx_solve>(c); }
void mxcopy(const BuiltinCall& c) { unary<mx_copy>(c); }

// MXEQUAL(a, b [, tol]).
void mxequal(const BuiltinCall& c) {
  const double tol = c.has(3) ? c.arg_number(3) : MX_EQUAL_DEFAULT_TOLERANCE;
  c.set_number(mx_equal(arrays(), c.arg_text(1), c.arg_text(2), tol));
}

void mxdot(const BuiltinCall& c) { c.set_number(mx_dot(arrays(), c.arg_text(1), c.arg_text(2))); }
void mxcross(const BuiltinCall& c) { binary<mx_cross>(c); }
void mxrow(const BuiltinCall& c) { indexed<mx_row>(c); }
void mxcol(const BuiltinCall& c) { indexed<mx_col>(c); }
void mxhadamard(const BuiltinCall& c) { binary<mx_hadamard>(c); }
void mxdivel(const BuiltinCall& c) { binary<mx_divel>(c); }
void mxpowel(const BuiltinCall& c) { scaled<mx_powel>(c); }
void mxmin(const BuiltinCall& c) { query<mx_min>(c); }
void mxmax(const BuiltinCall& c) { query<mx_max>(c); }
void mxmean(const BuiltinCall& c) { query<mx_mean>(c); }
void mxrank(const BuiltinCall& c) { query<mx_rank>(c); }
void mxlu(const BuiltinCall& c) { binary<mx_lu>(c); }
void mxqr(const BuiltinCall& c) { binary<mx_qr>(c); }

}  // namespace tarvel::builtin
