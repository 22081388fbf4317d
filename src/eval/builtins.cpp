// The built-in function catalogue and the argument helpers its handlers
// read through.
#include "eval/builtins.h"

#include "eval/arg_rules.h"
#include "eval/builtin_handlers.h"
#include "eval/evaluator.h"
#include "eval/file_functions.h"
#include "eval/math_lib.h"
#include "types/complex.h"
#include "types/rational.h"

namespace tarvel {

// ---- BuiltinCall ---------------------------------------------------------------

const ExprNode* BuiltinCall::arg_node(int i) const {
  // Script arguments count from 1 and node.args from 0, so argument 1 is args[0]. The has() test
  // turns 0, negative numbers and numbers past the last argument into nullptr. The node stays
  // owned by the tree.
  return has(i) ? node.args[static_cast<size_t>(i - 1)].get() : nullptr;
}

const Value* BuiltinCall::arg(int i) const {
  // This test must come before the indexing below: for i = 0 the cast of -1 to size_t would give a
  // huge index.
  if (!has(i)) return nullptr;
  if (i <= 3) return first[static_cast<size_t>(i - 1)];
  return evaluate(arg_node(i));
}

std::string_view BuiltinCall::arg_text(int i) const {
  const Value* v = arg(i);
  // No number is converted to text here. The view points into the Value's own text, so it holds
  // only while that Value lives and its text is unchanged; copy it before writing to the same
  // Value.
  return v && !v->is_number ? std::string_view(v->text) : std::string_view();
}

double BuiltinCall::arg_number(int i) const {
  const Value* v = arg(i);
  // The kind is tested and nothing is parsed: the text "12" gives 0, not 12.
  return v && v->is_number ? v->number : 0.0;
}

// Rounds down, not towards zero: 2.7 gives 2 and -2.7 gives -3. A missing argument gives 0, so a
// handler that must tell it from a written 0 has to ask has(i). NaN or 1e10 gives INT32_MIN, which
// a handler must reject before using the count as a size or position.
int32_t BuiltinCall::arg_int(int i) const { return to_count(arg_number(i)); }

std::string_view BuiltinCall::arg_name() const {
  const ExprNode* n = arg_node(1);
  if (!n) return {};
  // The written name wins over the variable's value: for an identifier a that holds the text "b",
  // the result is a. Any other expression goes through arg_text, so a quoted "a" also gives a,
  // while a numeric expression gives an empty name.
  if (n->kind == ExprKind::IDENT) return n->name;
  return arg_text(1);
}

// Bypasses the slots of first even for arguments 1 to 3, so their expressions run again. The
// caller must make sure that has(i) holds, because the result is dereferenced without a null test.
const Value& BuiltinCall::evaluate_arg(int i) const { return *evaluate(arg_node(i)); }

// The tarvel:: prefix is needed in these setters: without it the name would find the member
// itself, not the free function that takes the result slot. They can be const because result is a
// reference, and writing through it leaves the BuiltinCall unchanged.
void BuiltinCall::set_number(double x) const { tarvel::set_number(result, x); }
void BuiltinCall::set_text(std::string_view text) const { tarvel::set_text(result, text); }
void BuiltinCall::set_text(std::string&& text) const {
  // The reset comes first so that it cannot touch the kind and text set after it. Moving the
  // string in spares a copy, which matters for long results.
  result.reset();
  result.is_number = false;
  result.text = std::move(text);
}
void BuiltinCall::set_boolean(bool truth) const { tarvel::set_boolean(result, truth); }
// Replaces the whole slot, including the is_number flag that run_builtin may have set for a TEXT
// row.
void BuiltinCall::set_value(const Value& v) const { result = v; }
void BuiltinCall::set_rational(int64_t num, int64_t den) const {
  tarvel::set_rational(result, num, den);
}
void BuiltinCall::set_complex(double re, double im) const { tarvel::set_complex(result, re, im); }

namespace {

// ---- Adapters for library functions of fixed arity -------------------------------

// f(x) on the number of argument 1.
template <double (*F)(double)>
void unary(const BuiltinCall& c) {
  // F is a template argument, so each library function gets its own instance with the plain
  // handler signature and fits the table as an ordinary function pointer. A text argument enters F
  // as 0.
  c.set_number(F(c.arg_number(1)));
}

// f(x, y) on the numbers of arguments 1 and 2.
template <double (*F)(double, double)>
void binary(const BuiltinCall& c) {
  // Both rows that use this adapter need two arguments, so neither can be missing here; a text
  // still counts as 0.
  c.set_number(F(c.arg_number(1), c.arg_number(2)));
}

// A complex or rational family function on its first two arguments.
template <NumberTypeFn F>
void number_type(const BuiltinCall& c) {
  // Passes pointers rather than numbers, so F sees the complete Value and can tell an absent
  // argument (nullptr) from a written zero. That is why these rows can have min_args 0. A surplus
  // second argument is handed on too, even to a function whose row reads one.
  c.set_value(F(c.arg(1), c.arg(2)));
}

using K = BuiltinKind;

// The catalogue in test order.
constexpr BuiltinDef kBuiltins[] = {
    // Text functions.
    {{"len"}, K::NUMBER, 1, 1, builtin::len},
    {{"left$"}, K::TEXT, 2, 2, builtin::left},
    {{"right$"}, K::TEXT, 2, 2, builtin::right},
    {{"mid$"}, K::TEXT, 2, 3, builtin::mid},
    {{"slice$"}, K::TEXT, 2, 3, builtin::slice},
    {{"replace$"}, K::TEXT, 3, 3, builtin::replace},
    {{"word$", "token$"}, K::TEXT, 2, 3, builtin::word},
    {{"join$"}, K::TEXT, 1, 2, builtin::join},
    {{"format$"}, K::TEXT, 2, 2, builtin::format},
    {{"instr"}, K::NUMBER, 2, 3, builtin::instr},
    {{"rinstr", "instrrev"}, K::NUMBER, 2, 3, builtin::rinstr},
    {{"ucase$"}, K::TEXT, 1, 1, builtin::ucase},
    {{"lcase$"}, K::TEXT, 1, 1, builtin::lcase},
    {{"trim$"}, K::TEXT, 1, 1, builtin::trim},
    {{"ltrim$"}, K::TEXT, 1, 1, builtin::ltrim},
    {{"rtrim$"}, K::TEXT, 1, 1, builtin::rtrim},
    {{"chr$"}, K::TEXT, 1, 1, builtin::chr},
    {{"asc"}, K::NUMBER, 1, 1, builtin::asc},
    {{"val", "cnum"}, K::NUMBER, 1, 1, builtin::val},
    {{"str$"}, K::TEXT, 1, 1, builtin::str},
    {{"string$"}, K::TEXT, 2, 2, builtin::string_repeat},
    {{"space$", "spc$"}, K::TEXT, 1, 1, builtin::space},
    {{"bin$", "bin"}, K::TEXT, 1, 2, builtin::bin},
    {{"hex$", "hex"}, K::TEXT, 1, 2, builtin::hex},
    {{"oct$", "oct"}, K::TEXT, 1, 2, builtin::oct},
    {{"base$"}, K::TEXT, 2, 3, builtin::base},
    // Mathematics.
    {{"rnd"}, K::NUMBER, 0, 1, builtin::rnd},
    {{"abs"}, K::NUMBER, 1, 1, unary<math_abs>},
    {{"sgn"}, K::NUMBER, 1, 1, unary<math_sgn>},
    {{"sqr", "sqrt"}, K::NUMBER, 1, 1, unary<math_sqr>},
    {{"int", "floor"}, K::NUMBER, 1, 1, unary<math_int>},
    {{"ceil"}, K::NUMBER, 1, 1, unary<math_ceil>},
    {{"fix"}, K::NUMBER, 1, 1, unary<math_fix>},
    {{"frac"}, K::NUMBER, 1, 1, unary<math_frac>},
    {{"remainder"}, K::NUMBER, 2, 2, binary<math_remainder>},
    {{"round"}, K::NUMBER, 1, 2, builtin::round},
    {{"min"}, K::NUMBER, 0, kAnyArgs, builtin::min},
    {{"max"}, K::NUMBER, 0, kAnyArgs, builtin::max},
    {{"sin"}, K::NUMBER, 1, 1, unary<math_sin>},
    {{"cos"}, K::NUMBER, 1, 1, unary<math_cos>},
    {{"tan"}, K::NUMBER, 1, 1, unary<math_tan>},
    {{"asin"}, K::NUMBER, 1, 1, unary<math_asin>},
    {{"acos"}, K::NUMBER, 1, 1, unary<math_acos>},
    {{"atn", "atan"}, K::NUMBER, 1, 1, unary<math_atn>},
    {{"atan2"}, K::NUMBER, 2, 2, binary<math_atan2>},
    {{"exp"}, K::NUMBER, 1, 1, unary<math_exp>},
    {{"log10"}, K::NUMBER, 1, 1, unary<math_log10>},
    {{"log", "ln"}, K::NUMBER, 1, 2, builtin::log},
    {{"sinh"}, K::NUMBER, 1, 1, unary<math_sinh>},
    {{"cosh"}, K::NUMBER, 1, 1, unary<math_cosh>},
    {{"tanh"}, K::NUMBER, 1, 1, unary<math_tanh>},
    {{"isnan"}, K::NUMBER, 1, 1, unary<math_isnan>},
    {{"isinf"}, K::NUMBER, 1, 1, unary<math_isinf>},
    // Clock.
    {{"date$"}, K::TEXT, 0, 0, builtin::date_text},
    {{"time$"}, K::TEXT, 0, 0, builtin::time_text},
    {{"timer"}, K::NUMBER, 0, 0, builtin::timer},
    // Arrays and aggregates.
    {{"ubound"}, K::NUMBER, 1, 2, builtin::ubound},
    {{"lbound"}, K::NUMBER, 1, 2, builtin::lbound},
    {{"sum"}, K::NUMBER, 0, kAnyArgs, builtin::sum},
    {{"avg"}, K::NUMBER, 0, kAnyArgs, builtin::avg},
    {{"empty"}, K::BOOLEAN, 0, 1, builtin::empty},
    {{"find"}, K::NUMBER, 0, 2, builtin::find},
    // Conditional, files, keyboard.
    {{"iif"}, K::ANY, 0, 3, builtin::iif},
    {{"eof"}, K::BOOLEAN, 0, 1, fn_eof},
    {{"lof"}, K::NUMBER, 1, 1, fn_lof},
    {{"tell", "loc", "seek"}, K::NUMBER, 1, 1, fn_loc},
    {{"freefile"}, K::NUMBER, 0, 0, fn_freefile},
    {{"fileexists"}, K::BOOLEAN, 0, 1, fn_fileexists},
    {{"inkey$", "inkey"}, K::TEXT, 0, 1, builtin::inkey},
    // Dictionaries.
    {{"dlen"}, K::NUMBER, 1, 1, builtin::dlen},
    {{"dhas", "keyexists"}, K::BOOLEAN, 2, 2, builtin::dhas},
    {{"dget$"}, K::TEXT, 2, 3, builtin::dget_text},
    {{"dget"}, K::NUMBER, 2, 3, builtin::dget},
    // Matrices.
    {{"mxdim"}, K::NUMBER, 3, 3, builtin::mxdim},
    {{"mxones"}, K::NUMBER, 0, 3, builtin::mxones},
    {{"mxid"}, K::NUMBER, 0, 2, builtin::mxid},
    {{"mxrnd"}, K::NUMBER, 0, 3, builtin::mxrnd},
    {{"mxtrans"}, K::NUMBER, 2, 2, builtin::mxtrans},
    {{"mxprod"}, K::NUMBER, 3, 3, builtin::mxprod},
    {{"mxtrace"}, K::NUMBER, 1, 1, builtin::mxtrace},
    {{"mxdet"}, K::NUMBER, 1, 1, builtin::mxdet},
    {{"mxinv"}, K::NUMBER, 2, 2, builtin::mxinv},
    {{"mxrows"}, K::NUMBER, 1, 1, builtin::mxrows},
    {{"mxcolumns", "mxcols"}, K::NUMBER, 1, 1, builtin::mxcols},
    {{"mxorder"}, K::NUMBER, 1, 1, builtin::mxorder},
    {{"mxisum"}, K::NUMBER, 1, 1, builtin::mxisum},
    {{"mxiprod"}, K::NUMBER, 1, 1, builtin::mxiprod},
    {{"mxadd"}, K::NUMBER, 3, 3, builtin::mxadd},
    {{"mxsub"}, K::NUMBER, 3, 3, builtin::mxsub},
    {{"mxscale"}, K::NUMBER, 3, 3, builtin::mxscale},
    {{"mxnorm"}, K::NUMBER, 1, 1, builtin::mxnorm},
    {{"mxdiag"}, K::NUMBER, 2, 2, builtin::mxdiag},
    {{"mxsolve"}, K::NUMBER, 3, 3, builtin::mxsolve},
    {{"mxcopy"}, K::NUMBER, 2, 2, builtin::mxcopy},
    {{"mxequal"}, K::NUMBER, 2, 3, builtin::mxequal},
    {{"mxdot"}, K::NUMBER, 2, 2, builtin::mxdot},
    {{"mxcross"}, K::NUMBER, 3, 3, builtin::mxcross},
    {{"mxrow"}, K::NUMBER, 3, 3, builtin::mxrow},
    {{"mxcol"}, K::NUMBER, 3, 3, builtin::mxcol},
    {{"mxhadamard"}, K::NUMBER, 3, 3, builtin::mxhadamard},
    {{"mxdivel"}, K::NUMBER, 3, 3, builtin::mxdivel},
    {{"mxpowel"}, K::NUMBER, 3, 3, builtin::mxpowel},
    {{"mxmin"}, K::NUMBER, 1, 1, builtin::mxmin},
    {{"mxmax"}, K::NUMBER, 1, 1, builtin::mxmax},
    {{"mxmean"}, K::NUMBER, 1, 1, builtin::mxmean},
    {{"mxrank"}, K::NUMBER, 1, 1, builtin::mxrank},
    {{"mxlu"}, K::NUMBER, 3, 3, builtin::mxlu},
    {{"mxqr"}, K::NUMBER, 3, 3, builtin::mxqr},
    // Rational numbers (a missing argument is the function's own default).
    {{"rat"}, K::RATIONAL, 0, 2, number_type<rational_fn_rat>},
    {{"num"}, K::NUMBER, 0, 1, number_type<rational_fn_num>},
    {{"den"}, K::NUMBER, 0, 1, number_type<rational_fn_den>},
    {{"rinv"}, K::RATIONAL, 0, 1, number_type<rational_fn_rinv>},
    {{"rabs"}, K::NUMBER, 0, 1, number_type<rational_fn_rabs>},
    // Complex numbers.
    {{"complex"}, K::COMPLEX, 0, 2, number_type<complex_fn_complex>},
    {{"real"}, K::NUMBER, 0, 1, number_type<complex_fn_real>},
    {{"imag"}, K::NUMBER, 0, 1, number_type<complex_fn_imag>},
    {{"cabs"}, K::NUMBER, 0, 1, number_type<complex_fn_cabs>},
    {{"carg"}, K::NUMBER, 0, 1, number_type<complex_fn_carg>},
    {{"conj"}, K::COMPLEX, 0, 1, number_type<complex_fn_conj>},
    {{"rect"}, K::COMPLEX, 0, 2, number_type<complex_fn_rect>},
    {{"cexp"}, K::COMPLEX, 0, 1, number_type<complex_fn_cexp>},
    {{"clog"}, K::COMPLEX, 0, 1, number_type<complex_fn_clog>},
    {{"clog10"}, K::COMPLEX, 0, 1, number_type<complex_fn_clog10>},
    {{"csqrt"}, K::COMPLEX, 0, 1, number_type<complex_fn_csqrt>},
    {{"csin"}, K::COMPLEX, 0, 1, number_type<complex_fn_csin>},
    {{"ccos"}, K::COMPLEX, 0, 1, number_type<complex_fn_ccos>},
    {{"ctan"}, K::COMPLEX, 0, 1, number_type<complex_fn_ctan>},
    {{"csinh"}, K::COMPLEX, 0, 1, number_type<complex_fn_csinh>},
    {{"ccosh"}, K::COMPLEX, 0, 1, number_type<complex_fn_ccosh>},
    {{"ctanh"}, K::COMPLEX, 0, 1, number_type<complex_fn_ctanh>},
    {{"casin"}, K::COMPLEX, 0, 1, number_type<complex_fn_casin>},
    {{"cacos"}, K::COMPLEX, 0, 1, number_type<complex_fn_cacos>},
    {{"catan"}, K::COMPLEX, 0, 1, number_type<complex_fn_catan>},
};

// One row per function, aliases sharing their function's row.
constexpr int32_t kBuiltinCount = static_cast<int32_t>(std::size(kBuiltins));
// The number is written out so that adding or dropping a row stops the build until it is updated
// as well. An alias does not change it.
static_assert(kBuiltinCount == 133, "the catalogue has 133 functions");

// Runs at compile time over the whole table: counts of 2 and 3 pass, 3 and 2 would stop the build,
// and so would a maximum above kAnyArgs.
constexpr bool counts_in_order() {
  for (const BuiltinDef& d : kBuiltins)
    if (d.min_args > d.max_args || d.max_args > kAnyArgs) return false;
  return true;
}
static_assert(counts_in_order(), "every row reads at least the arguments it needs");

}  // namespace

// The comparison is exact, so the caller must lower the name first: "len" gives 0, "LEN" gives -1.
// The first match wins, and a name repeated in a later row would never be reached. Aliases give
// the same index, so sqr and sqrt run the same handler.
int32_t find_builtin(std::string_view lowered_name) {
  // Rows with fewer than three names have empty entries. Skipping them keeps an empty lowered_name
  // from matching the first row.
  for (int32_t i = 0; i < kBuiltinCount; ++i)
    for (std::string_view alias : kBuiltins[i].names)
      if (!alias.empty() && alias == lowered_name) return i;
  return -1;
}

void run_builtin(int32_t index, const BuiltinCall& call) {
  // There is no bounds check, so the -1 of find_builtin must be caught before this call.
  const BuiltinDef& def = kBuiltins[index];
  // Set before the count test, so that a text function called with too few arguments still returns
  // a text. Below that test, left$ with one argument would leave the fresh result a number.
  if (def.kind == BuiltinKind::TEXT) call.result.is_number = false;
  // Only the lower count is tested: left$ with one argument has 1 < 2 and returns with the
  // default, rnd with none has 0 < 0 false and runs, and left$ with three runs as well. A row
  // without a handler also ends here, before the null pointer could be called.
  if (call.count() < def.min_args || !def.handler) return;
  def.handler(call);
}

// index must lie between 0 and builtin_count() - 1. The reference points into the constant table
// and stays valid for the whole run.
const BuiltinDef& builtin_def(int32_t index) { return kBuiltins[index]; }

// Counts rows, not names, and so is the end value for a loop over builtin_def.
int32_t builtin_count() { return kBuiltinCount; }

}  // namespace tarvel
