// The subscripts and texts shared by the assignment statements.
#include "exec/assign_targets.h"

#include <algorithm>

#include "eval/arg_rules.h"
#include "eval/evaluator.h"
#include "exec/runtime.h"
#include "text/number_text.h"
#include "types/array_table.h"

namespace tarvel {

int32_t floor_of(const ExprNode* e) {
  const Value* v = evaluate(e);
  return to_count(v->is_number ? v->number : 0.0);
}

Subscripts read_subscripts(const ScriptArray& a, const ExprNode* index1, const ExprNode* index2) {
  Subscripts s;
  // Decided before either subscript runs, since evaluating index1 may re-DIM the array; an index2
  // that does not count is never evaluated.
  s.has_j = a.dims == 2 && index2;
  s.i = to_count(evaluate_number_apart(index1));
  if (s.has_j) s.j = to_count(evaluate_number_apart(index2));
  return s;
}

std::optional<size_t> position_of(const ScriptArray& a, const Subscripts& s) {
  // dims is tested again because the array may have changed shape since has_j was set.
  return checked_position(a, s.i, s.has_j && a.dims == 2 ? int64_t{s.j} : int64_t{a.lb2});
}

bool too_long_after_append(const std::string& text, const std::string& tail) {
  // Capping the tail keeps the unsigned subtraction from wrapping below zero; a result of exactly
  // kMaxTextBytes still passes.
  return text.size() > kMaxTextBytes - std::min(tail.size(), kMaxTextBytes);
}

}  // namespace tarvel
