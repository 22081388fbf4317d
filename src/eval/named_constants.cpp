// Identifiers in expressions: the named constants (PI, INF, DATE$, RND, ...)
// and the variables they are resolved against.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "eval/builtins.h"
#include "eval/evaluator_parts.h"
#include "eval/math_lib.h"
#include "eval/result_pool.h"
#include "eval/variables.h"
#include "parser/parser.h"
#include "platform/platform.h"
#include "text/number_text.h"

namespace tarvel::evaluator {

namespace {

// An enumerator's value is its index in kConstantNames, so both lists must keep the same order and
// length.
enum class Constant : int32_t { PI, TAU, EULER, EPSILON, NUL, INF, NAN_, DATE, TIME, TIMER, RND };
constexpr std::array<std::string_view, 11> kConstantNames = {
    "pi", "tau", "euler", "epsilon", "null", "inf", "nan", "date$", "time$", "timer", "rnd"};

// IDENT cache values below -1 name a constant.
constexpr int32_t constant_code(int32_t k) { return -2 - k; }
// The mapping is its own inverse: RND, index 10, is cached as -12, and -2 - (-12) gives 10 again.
// Starting at -2 leaves -1 free to mean not yet resolved.
constexpr int32_t code_constant(int32_t code) { return -2 - code; }

void set_constant(Constant c, Value& out) {
  switch (c) {
    case Constant::PI: return set_number(out, 3.141592653589793);
    case Constant::TAU: return set_number(out, 6.283185307179586);
    case Constant::EULER: return set_number(out, 2.718281828459045);
    case Constant::EPSILON: return set_number(out, 2.220446049250313e-16);
    // Leaves the slot as take_result_slot handed it out, which is the number 0.
    case Constant::NUL: return;
    case Constant::INF: return set_number(out, HUGE_VAL);
    case Constant::NAN_: return set_number(out, script_nan());
    case Constant::DATE: return set_text(out, clock_date_text());
    case Constant::TIME: return set_text(out, clock_time_text());
    case Constant::TIMER: return set_number(out, platform::clock_seconds());
    // A non-negative argument draws the next number without reseeding.
    case Constant::RND: return set_number(out, math_rnd(1.0));
  }
}

}  // namespace

// A named constant is tested first, so a variable of that name can never
// be read.
int32_t resolve_ident(const ExprNode& n) {
  const std::string_view t = trim_spaces(n.name);
  const std::string l = lower_case(t);
  for (size_t k = 0; k < kConstantNames.size(); ++k)
    if (l == kConstantNames[k]) return n.ident.slot = constant_code(static_cast<int32_t>(k));
  // The lower-cased copy serves only the constant test; the variable lookup gets the trimmed name
  // in its original case.
  return n.ident.slot = var_slot(t);
}

[[gnu::noinline]] Value& eval_ident(const ExprNode& n) {
  const int32_t code = n.ident.slot != -1 ? n.ident.slot : resolve_ident(n);
  Value& out = take_result_slot();
  if (code >= 0) {
    read_variable(code, out);
  } else {
    // Only the constant's code is cached, never its value, so TIMER, RND, DATE$ and TIME$ are
    // computed afresh at each read.
    set_constant(static_cast<Constant>(code_constant(code)), out);
  }
  return out;
}

int32_t ident_variable(const ExprNode& n) {
  const int32_t code = n.ident.slot != -1 ? n.ident.slot : resolve_ident(n);
  // Constant codes, -2 and below, collapse to -1, which here means no variable, not unresolved as
  // in the cache.
  return code >= 0 ? code : -1;
}

}  // namespace tarvel::evaluator
