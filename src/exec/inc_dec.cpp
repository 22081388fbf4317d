// INC and DEC (and v++, v--) on a scalar or a numeric element.
#include <optional>
#include <string>

#include "base/ascii.h"
#include "base/messages.h"
#include "eval/evaluator.h"
#include "eval/variables.h"
#include "exec/assign_targets.h"
#include "exec/exec_assign.h"
#include "exec/runtime.h"
#include "parser/parser.h"
#include "types/array_table.h"

namespace tarvel {

// INC v[(i [, j])] [, amount] | DEC ... | v++ | v--
bool exec_inc_dec(const IncDecStmt& s) {
  double amount = 1.0;
  // The amount is evaluated before the array is looked up, so nothing it runs can leave the
  // pointer found below stale.
  if (s.amount) {
    const Value* a = evaluate(s.amount.get());
    // An amount that is not a number counts as 0, not as an error.
    amount = a->is_number ? a->number : 0.0;
  }
  // From here on both forms are an addition: DEC v, 3 adds -3.
  if (s.is_dec) amount = -amount;
  const std::string name(trim_spaces(s.var_name));
  if (s.index1) {
    const ArrayTable& arrays = exec_state().arrays;
    ScriptArray* a = find_array(arrays, name);
    if (!a || a->is_text) return runtime_error(msg::kInvalidIncDecArray);
    // Evaluating the subscripts can change the array table, so its generation is noted first; if
    // it differs afterwards, the array is looked up and checked again before use.
    const uint64_t generation = arrays.generation();
    const Subscripts index = read_subscripts(*a, s.index1.get(), s.index2.get());
    if (halted()) return true;
    if (arrays.generation() != generation) {
      a = find_array(arrays, name);
      if (!a || a->is_text) return runtime_error(msg::kInvalidIncDecArray);
    }
    const std::optional<size_t> at = position_of(*a, index);
    // The position is checked before the store, so a bad subscript leaves the array unchanged.
    if (!at) return runtime_error("Subscript out of range in INC/DEC: ", name);
    a->numbers[*at] += amount;
    return false;
  }
  const VarSlot slot = var_slot(name);
  if (var_is_text(slot)) return runtime_error("Type mismatch in INC/DEC");
  const Value& stored = var_stored_form(slot);
  if (stored.is_rational || stored.is_complex ||
      (!stored.is_number && (stored.text.starts_with("RAT:") || stored.text.starts_with("CPLX:")))) {
    // A fraction or complex number stays exact, as with +=.
    Value step;
    set_number(step, amount);
    return *compound_exact(slot, BinOp::ADD, step);
  }
  // With v at 5, DEC v, 2 stores 5 + (-2) = 3.
  var_set_number(slot, var_val(slot) + amount);
  return false;
}

}  // namespace tarvel
