// The built-in function catalogue and the argument helpers its handlers
// read through.
#include "eval/builtins.h"

#include <cstdio>

#include "eval/arg_rules.h"
#include "eval/evaluator.h"
#include "eval/file_functions.h"
#include "eval/math_lib.h"
#include "platform/platform.h"
#include "types/complex.h"
#include "types/rational.h"

namespace tarvel {

// ---- BuiltinCall ---------------------------------------------------------------

const ExprNode* BuiltinCall::arg_node(int i) const {
  return has(i) ? node.args[static_cast<size_t>(i - 1)].get() : nullptr;
}

const Value* BuiltinCall::arg(int i) const {
  if (!has(i)) return nullptr;
  if (i <= 3) return first[static_cast<size_t>(i - 1)];
  return evaluate(arg_node(i));
}

std::string_view BuiltinCall::arg_text(int i) const {
  const Value* v = arg(i);
  return v && !v->is_number ? std::string_view(v->text) : std::string_view();
}

double BuiltinCall::arg_number(int i) const {
  const Value* v = arg(i);
  return v && v->is_number ? v->number : 0.0;
}

int32_t BuiltinCall::arg_int(int i) const { return to_count(arg_number(i)); }

std::string_view BuiltinCall::arg_name() const {
  const ExprNode* n = arg_node(1);
  if (!n) return {};
  if (n->kind == ExprKind::IDENT) return n->name;
  return arg_text(1);
}

const Value& BuiltinCall::evaluate_arg(int i) const { return *evaluate(arg_node(i)); }

void BuiltinCall::set_number(double x) const { tarvel::set_number(result, x); }
void BuiltinCall::set_text(std::string_view text) const { tarvel::set_text(result, text); }
void BuiltinCall::set_text(std::string&& text) const {
  result.reset();
  result.is_number = false;
  result.text = std::move(text);
}
void BuiltinCall::set_boolean(bool truth) const { tarvel::set_boolean(result, truth); }
void BuiltinCall::set_value(const Value& v) const { result = v; }
void BuiltinCall::set_rational(int64_t num, int64_t den) const {
  tarvel::set_rational(result, num, den);
}
void BuiltinCall::set_complex(double re, double im) const { tarvel::set_complex(result, re, im); }

// ---- Clock texts ---------------------------------------------------------------

std::string clock_date_text() {
  const platform::LocalTime t = platform::clock_local_time();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month, t.day, t.year);
  return buf;
}

std::string clock_time_text() {
  const platform::LocalTime t = platform::clock_local_time();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buf;
}

namespace {

// ---- Handlers ------------------------------------------------------------------

// f(x) on the number of argument 1.
template <double (*F)(double)>
void unary(const BuiltinCall& c) {
  c.set_number(F(c.arg_number(1)));
}

// f(x, y) on the numbers of arguments 1 and 2.
template <double (*F)(double, double)>
void binary(const BuiltinCall& c) {
  c.set_number(F(c.arg_number(1), c.arg_number(2)));
}

// A complex or rational family function on its first two arguments.
template <NumberTypeFn F>
void number_type(const BuiltinCall& c) {
  c.set_value(F(c.arg(1), c.arg(2)));
}

// RND [(x)]: the next number; a negative x reseeds first.
void fn_rnd(const BuiltinCall& c) {
  c.set_number(c.has(1) ? math_rnd(c.arg_number(1)) : math_rnd());
}

// ROUND (x [, n]): n decimals, halves away from zero.
void fn_round(const BuiltinCall& c) {
  c.set_number(math_round(c.arg_number(1), c.has(2) ? c.arg_int(2) : 0));
}

// LOG/LN (x [, base]).
void fn_log(const BuiltinCall& c) {
  c.set_number(c.has(2) ? math_log_base(c.arg_number(1), c.arg_number(2))
                        : math_log(c.arg_number(1)));
}

void fn_date(const BuiltinCall& c) { c.set_text(clock_date_text()); }
void fn_time(const BuiltinCall& c) { c.set_text(clock_time_text()); }
void fn_timer(const BuiltinCall& c) { c.set_number(platform::clock_seconds()); }

using K = BuiltinKind;

// The catalogue in test order.
constexpr BuiltinDef kBuiltins[] = {
    // Text functions.
    {{"len"}, K::NUMBER, 1, nullptr},
    {{"left$"}, K::TEXT, 2, nullptr},
    {{"right$"}, K::TEXT, 2, nullptr},
    {{"mid$"}, K::TEXT, 2, nullptr},
    {{"slice$"}, K::TEXT, 2, nullptr},
    {{"replace$"}, K::TEXT, 3, nullptr},
    {{"word$", "token$"}, K::TEXT, 2, nullptr},
    {{"join$"}, K::TEXT, 1, nullptr},
    {{"format$"}, K::TEXT, 2, nullptr},
    {{"instr"}, K::NUMBER, 2, nullptr},
    {{"rinstr", "instrrev"}, K::NUMBER, 2, nullptr},
    {{"ucase$"}, K::TEXT, 1, nullptr},
    {{"lcase$"}, K::TEXT, 1, nullptr},
    {{"trim$"}, K::TEXT, 1, nullptr},
    {{"ltrim$"}, K::TEXT, 1, nullptr},
    {{"rtrim$"}, K::TEXT, 1, nullptr},
    {{"chr$"}, K::TEXT, 1, nullptr},
    {{"asc"}, K::NUMBER, 1, nullptr},
    {{"val", "cnum"}, K::NUMBER, 1, nullptr},
    {{"str$"}, K::TEXT, 1, nullptr},
    {{"string$"}, K::TEXT, 2, nullptr},
    {{"space$", "spc$"}, K::TEXT, 1, nullptr},
    {{"bin$", "bin"}, K::TEXT, 1, nullptr},
    {{"hex$", "hex"}, K::TEXT, 1, nullptr},
    {{"oct$", "oct"}, K::TEXT, 1, nullptr},
    {{"base$"}, K::TEXT, 2, nullptr},
    // Mathematics.
    {{"rnd"}, K::NUMBER, 0, fn_rnd},
    {{"abs"}, K::NUMBER, 1, unary<math_abs>},
    {{"sgn"}, K::NUMBER, 1, unary<math_sgn>},
    {{"sqr", "sqrt"}, K::NUMBER, 1, unary<math_sqr>},
    {{"int", "floor"}, K::NUMBER, 1, unary<math_int>},
    {{"ceil"}, K::NUMBER, 1, unary<math_ceil>},
    {{"fix"}, K::NUMBER, 1, unary<math_fix>},
    {{"frac"}, K::NUMBER, 1, unary<math_frac>},
    {{"remainder"}, K::NUMBER, 2, binary<math_remainder>},
    {{"round"}, K::NUMBER, 1, fn_round},
    {{"min", "max"}, K::NUMBER, 0, nullptr},
    {{"sin"}, K::NUMBER, 1, unary<math_sin>},
    {{"cos"}, K::NUMBER, 1, unary<math_cos>},
    {{"tan"}, K::NUMBER, 1, unary<math_tan>},
    {{"asin"}, K::NUMBER, 1, unary<math_asin>},
    {{"acos"}, K::NUMBER, 1, unary<math_acos>},
    {{"atn", "atan"}, K::NUMBER, 1, unary<math_atn>},
    {{"atan2"}, K::NUMBER, 2, binary<math_atan2>},
    {{"exp"}, K::NUMBER, 1, unary<math_exp>},
    {{"log10"}, K::NUMBER, 1, unary<math_log10>},
    {{"log", "ln"}, K::NUMBER, 1, fn_log},
    {{"sinh"}, K::NUMBER, 1, unary<math_sinh>},
    {{"cosh"}, K::NUMBER, 1, unary<math_cosh>},
    {{"tanh"}, K::NUMBER, 1, unary<math_tanh>},
    {{"isnan"}, K::NUMBER, 1, unary<math_isnan>},
    {{"isinf"}, K::NUMBER, 1, unary<math_isinf>},
    // Clock.
    {{"date$"}, K::TEXT, 0, fn_date},
    {{"time$"}, K::TEXT, 0, fn_time},
    {{"timer"}, K::NUMBER, 0, fn_timer},
    // Arrays and aggregates.
    {{"ubound"}, K::NUMBER, 1, nullptr},
    {{"lbound"}, K::NUMBER, 1, nullptr},
    {{"sum", "avg"}, K::NUMBER, 0, nullptr},
    {{"empty"}, K::BOOLEAN, 0, nullptr},
    {{"find"}, K::NUMBER, 0, nullptr},
    // Conditional, files, keyboard.
    {{"iif"}, K::ANY, 0, nullptr},
    {{"eof"}, K::BOOLEAN, 0, fn_eof},
    {{"lof"}, K::NUMBER, 1, fn_lof},
    {{"tell", "loc", "seek"}, K::NUMBER, 1, fn_loc},
    {{"freefile"}, K::NUMBER, 0, fn_freefile},
    {{"fileexists"}, K::BOOLEAN, 0, fn_fileexists},
    {{"inkey$", "inkey"}, K::TEXT, 0, nullptr},
    // Dictionaries.
    {{"dlen"}, K::NUMBER, 1, nullptr},
    {{"dhas", "keyexists"}, K::BOOLEAN, 2, nullptr},
    {{"dget$"}, K::TEXT, 2, nullptr},
    {{"dget"}, K::NUMBER, 2, nullptr},
    // Matrices.
    {{"mxdim"}, K::NUMBER, 0, nullptr},
    {{"mxones"}, K::NUMBER, 0, nullptr},
    {{"mxid"}, K::NUMBER, 0, nullptr},
    {{"mxrnd"}, K::NUMBER, 0, nullptr},
    {{"mxtrans"}, K::NUMBER, 0, nullptr},
    {{"mxprod"}, K::NUMBER, 0, nullptr},
    {{"mxtrace"}, K::NUMBER, 0, nullptr},
    {{"mxdet"}, K::NUMBER, 0, nullptr},
    {{"mxinv"}, K::NUMBER, 0, nullptr},
    {{"mxrows"}, K::NUMBER, 0, nullptr},
    {{"mxcolumns", "mxcols"}, K::NUMBER, 0, nullptr},
    {{"mxorder"}, K::NUMBER, 0, nullptr},
    {{"mxisum"}, K::NUMBER, 0, nullptr},
    {{"mxiprod"}, K::NUMBER, 0, nullptr},
    {{"mxadd"}, K::NUMBER, 0, nullptr},
    {{"mxsub"}, K::NUMBER, 0, nullptr},
    {{"mxscale"}, K::NUMBER, 0, nullptr},
    {{"mxnorm"}, K::NUMBER, 0, nullptr},
    {{"mxdiag"}, K::NUMBER, 0, nullptr},
    {{"mxsolve"}, K::NUMBER, 0, nullptr},
    {{"mxcopy"}, K::NUMBER, 0, nullptr},
    {{"mxequal"}, K::NUMBER, 0, nullptr},
    {{"mxdot"}, K::NUMBER, 0, nullptr},
    {{"mxcross"}, K::NUMBER, 0, nullptr},
    {{"mxrow"}, K::NUMBER, 0, nullptr},
    {{"mxcol"}, K::NUMBER, 0, nullptr},
    {{"mxhadamard"}, K::NUMBER, 0, nullptr},
    {{"mxdivel"}, K::NUMBER, 0, nullptr},
    {{"mxpowel"}, K::NUMBER, 0, nullptr},
    {{"mxmin"}, K::NUMBER, 0, nullptr},
    {{"mxmax"}, K::NUMBER, 0, nullptr},
    {{"mxmean"}, K::NUMBER, 0, nullptr},
    {{"mxrank"}, K::NUMBER, 0, nullptr},
    {{"mxlu"}, K::NUMBER, 0, nullptr},
    {{"mxqr"}, K::NUMBER, 0, nullptr},
    // Rational numbers (a missing argument is the function's own default).
    {{"rat"}, K::RATIONAL, 0, number_type<rational_fn_rat>},
    {{"num"}, K::NUMBER, 0, number_type<rational_fn_num>},
    {{"den"}, K::NUMBER, 0, number_type<rational_fn_den>},
    {{"rinv"}, K::RATIONAL, 0, number_type<rational_fn_rinv>},
    {{"rabs"}, K::NUMBER, 0, number_type<rational_fn_rabs>},
    // Complex numbers.
    {{"complex"}, K::COMPLEX, 0, number_type<complex_fn_complex>},
    {{"real"}, K::NUMBER, 0, number_type<complex_fn_real>},
    {{"imag"}, K::NUMBER, 0, number_type<complex_fn_imag>},
    {{"cabs"}, K::NUMBER, 0, number_type<complex_fn_cabs>},
    {{"carg"}, K::NUMBER, 0, number_type<complex_fn_carg>},
    {{"conj"}, K::COMPLEX, 0, number_type<complex_fn_conj>},
    {{"rect"}, K::COMPLEX, 0, number_type<complex_fn_rect>},
    {{"cexp"}, K::COMPLEX, 0, number_type<complex_fn_cexp>},
    {{"clog"}, K::COMPLEX, 0, number_type<complex_fn_clog>},
    {{"clog10"}, K::COMPLEX, 0, number_type<complex_fn_clog10>},
    {{"csqrt"}, K::COMPLEX, 0, number_type<complex_fn_csqrt>},
    {{"csin"}, K::COMPLEX, 0, number_type<complex_fn_csin>},
    {{"ccos"}, K::COMPLEX, 0, number_type<complex_fn_ccos>},
    {{"ctan"}, K::COMPLEX, 0, number_type<complex_fn_ctan>},
    {{"csinh"}, K::COMPLEX, 0, number_type<complex_fn_csinh>},
    {{"ccosh"}, K::COMPLEX, 0, number_type<complex_fn_ccosh>},
    {{"ctanh"}, K::COMPLEX, 0, number_type<complex_fn_ctanh>},
    {{"casin"}, K::COMPLEX, 0, number_type<complex_fn_casin>},
    {{"cacos"}, K::COMPLEX, 0, number_type<complex_fn_cacos>},
    {{"catan"}, K::COMPLEX, 0, number_type<complex_fn_catan>},
};

// 131 numbered rows, of which the matrix row range 72-106 and the complex
// range 119-131 are one row per function.
constexpr int32_t kBuiltinCount = static_cast<int32_t>(std::size(kBuiltins));
static_assert(kBuiltinCount == 131, "the catalogue has 131 rows");

}  // namespace

int32_t find_builtin(std::string_view lowered_name) {
  for (int32_t i = 0; i < kBuiltinCount; ++i)
    for (std::string_view alias : kBuiltins[i].names)
      if (!alias.empty() && alias == lowered_name) return i;
  return -1;
}

void run_builtin(int32_t index, const BuiltinCall& call) {
  const BuiltinDef& def = kBuiltins[index];
  if (def.kind == BuiltinKind::TEXT) call.result.is_number = false;
  if (call.count() < def.min_args || !def.handler) return;
  def.handler(call);
}

const BuiltinDef& builtin_def(int32_t index) { return kBuiltins[index]; }

int32_t builtin_count() { return kBuiltinCount; }

}  // namespace tarvel
