// SWAP of two scalars, two elements or two whole arrays.
#include <string>
#include <utility>

#include "base/messages.h"
#include "eval/evaluator.h"
#include "eval/variables.h"
#include "exec/assign_targets.h"
#include "exec/exec_assign.h"
#include "exec/run_notes.h"
#include "exec/runtime.h"
#include "text/number_text.h"
#include "types/array_table.h"

namespace tarvel {

namespace {

// One side of a SWAP: a scalar variable or an element addressed by one index.
struct SwapSide {
  const std::string* name;
  const ExprNode* index;
  int32_t i = 0;  // the index, once evaluated
  ScriptArray* array = nullptr;
  size_t at = 0;
  VarSlot slot = -1;
};

// An element side must name an existing array of the side's kind with
// lb1 <= i <= ub1 (the position i - lb1 also in a 2-D array). Nothing is
// evaluated here.
bool find_side(SwapSide& side, bool text) {
  side.array = find_array(exec_state().arrays, *side.name);
  if (!side.array || side.array->is_text != text || side.i < side.array->lb1 || side.i > side.array->ub1)
    return false;
  side.at = static_cast<size_t>(int64_t{side.i} - side.array->lb1);
  const size_t size = text ? side.array->texts.size() : side.array->numbers.size();
  return side.at < size;
}

// Evaluates the side's index (if any) and finds the side.
bool locate_side(SwapSide& side, bool text) {
  if (!side.index) {
    side.slot = var_slot(*side.name);
    return true;
  }
  side.i = floor_of(side.index);
  return find_side(side, text);
}

// A numeric scalar is read as the value it stores, so that a fraction, a
// complex number or a boolean reaches the other side whole (an element
// takes its number).
Value read_side(const SwapSide& side, bool text) {
  if (side.array) return text ? make_text(side.array->texts[side.at]) : make_number(side.array->numbers[side.at]);
  if (text) return make_text(var_storage_text(side.slot));
  const Value& stored = var_stored_form(side.slot);
  return stored.is_number ? stored : storage_text_to_value(var_storage_text(side.slot));
}

void write_side(const SwapSide& side, bool text, Value& v) {
  if (side.array) {
    if (text) {
      side.array->texts[side.at].swap(v.text);
    } else {
      side.array->numbers[side.at] = number_for_element(v, *side.name);
    }
  } else if (text) {
    var_set_text(side.slot, v.text);
  } else {
    var_set_value(side.slot, v);
  }
}

void swap_arrays(ScriptArray& a, ScriptArray& b) {
  std::swap(a.dims, b.dims);
  std::swap(a.lb1, b.lb1);
  std::swap(a.ub1, b.ub1);
  std::swap(a.lb2, b.lb2);
  std::swap(a.ub2, b.ub2);
  a.numbers.swap(b.numbers);
  a.texts.swap(b.texts);
}

}  // namespace

// SWAP a[(i)], b[(j)]: two scalars or elements of the same kind, or two
// whole arrays.
bool exec_swap(const SwapStmt& s) {
  const bool text_a = is_text_variable(s.name_a);
  const bool text_b = is_text_variable(s.name_b);
  if (text_a != text_b) return runtime_error("Type mismatch in SWAP: ", s.name_a + ", " + s.name_b);
  ArrayTable& arrays = exec_state().arrays;
  ScriptArray* whole_a = s.index_a ? nullptr : find_array(arrays, s.name_a);
  ScriptArray* whole_b = s.index_b ? nullptr : find_array(arrays, s.name_b);
  if (whole_a || whole_b) {
    if (!whole_a || !whole_b) return runtime_error("Cannot SWAP whole array with scalar variable");
    if (whole_a != whole_b) swap_arrays(*whole_a, *whole_b);
    return false;
  }
  SwapSide a{&s.name_a, s.index_a.get()}, b{&s.name_b, s.index_b.get()};
  const bool found_a = locate_side(a, text_a);
  if (halted()) return true;
  if (!found_a) return runtime_error(msg::kSubscriptOutOfRangeInSwap, s.name_a);
  const bool found_b = locate_side(b, text_a);
  if (halted()) return true;
  if (!found_b) return runtime_error(msg::kSubscriptOutOfRangeInSwap, s.name_b);
  // b's index may have called a FUNCTION that changed a's array.
  if (a.index && expression_calls_function(b.index) && !find_side(a, text_a))
    return runtime_error(msg::kSubscriptOutOfRangeInSwap, s.name_a);
  Value va = read_side(a, text_a);
  Value vb = read_side(b, text_a);
  write_side(a, text_a, vb);
  write_side(b, text_a, va);
  return false;
}

}  // namespace tarvel
