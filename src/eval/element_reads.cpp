// Array elements read by subscript in the general evaluator.
#include <cstdint>
#include <string>

#include "base/messages.h"
#include "eval/arg_rules.h"
#include "eval/evaluator_parts.h"
#include "eval/result_pool.h"
#include "exec/runtime.h"
#include "types/array_table.h"

namespace tarvel::evaluator {

// Looks up the array a call node names and puts one element into a fresh result slot; subscripts
// that do not fit give a warning and leave the slot as it was taken.
uint64_t subscript_misses = 0;
uint64_t misses_explained = 0;
const std::string* missed_array = nullptr;

ScriptArray* array_of(const ExprNode& n) {
  return find_array_cached(exec_state().arrays, n.name, n.call.array, n.call.array_generation);
}

[[gnu::noinline]] Value& read_element(const ExprNode& n, const ScriptArray& a, const Value* a1, const Value* a2) {
  Value& out = take_result_slot();
  if (a.dims != n.count() || !a1) {
    runtime_warning(msg::kWrongDimensions, n.name);
    return out;
  }
  const int64_t i = to_count(a1->number);
  // A one-dimensional array takes lb2 as j, so one bounds check and one position formula serve
  // both shapes.
  const int64_t j = a.dims == 2 ? to_count(a2 ? a2->number : 0.0) : a.lb2;
  if (!in_bounds(a, i, j)) {
    runtime_warning(msg::kSubscriptOutOfRange, n.name);
    ++subscript_misses;
    // Keeps a pointer, not a copy, so the name must outlive its use.
    missed_array = &n.name.str();
    return out;
  }
  const size_t at = element_position(a, i, j);
  if (a.is_text) {
    set_text(out, a.texts[at]);
  } else {
    set_number(out, a.numbers[at]);
  }
  return out;
}

}  // namespace tarvel::evaluator
