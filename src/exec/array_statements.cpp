// DIM, REDIM and ERASE, the list statements PUSH/APPEND, POP, INSERT,
// DELETE, REVERSE and SORT, and SPLIT. The data operations and their
// messages live in array_table and array_ops; these functions evaluate the
// operands, call them and halt the run when they refuse.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "base/messages.h"
#include "eval/arg_rules.h"
#include "eval/evaluator.h"
#include "eval/variables.h"
#include "exec/array_ops.h"
#include "exec/collection_statements.h"
#include "exec/run_notes.h"
#include "exec/runtime.h"
#include "types/array_table.h"

namespace tarvel {

namespace {

// A bound, index or count: the value floored to a 32-bit integer (a text
// counts as 0; NaN and values past 32 bits give INT32_MIN, out of range).
int32_t floor_of(const ExprNode* e) { return to_count(number_of(*evaluate(e))); }

// Initializer k of a DIM goes to storage position k; a text array takes
// only texts, a numeric array only numbers. The array is looked up again
// after each value: a FUNCTION called by it may have changed the array.
bool store_initializers(const DimDecl& d) {
  for (size_t k = 0; k < d.init_values.size(); ++k) {
    Value& v = *evaluate_take(d.init_values[k].get());
    if (halted()) return true;
    ScriptArray* a = find_array(exec_state().arrays, d.array_name);
    if (!a || static_cast<int64_t>(k) >= a->element_count())
      return runtime_error(msg::kTooManyInitializers, d.array_name);
    if (v.is_number == a->is_text)
      return runtime_error("Type mismatch in DIM initializer for ", d.array_name);
    if (a->is_text)
      a->texts[k].swap(v.text);
    else
      a->numbers[k] = number_for_element(v, d.array_name);
  }
  return false;
}

// One declaration of DIM: name(ub) | name(lb TO ub) | name(ub1, ub2) |
// name(lb1 TO ub1, lb2 TO ub2) | name() = {v, ...} | name(...) = {v, ...}.
// Bounds default to a lower bound of 0 and, with initializers and no upper
// bound, to as many elements as there are values.
bool dim_one(const DimDecl& d) {
  ArrayTable& arrays = exec_state().arrays;
  const int32_t lb1 = d.lower1 ? floor_of(d.lower1.get()) : 0;
  const auto inits = static_cast<int64_t>(d.init_values.size());
  if (d.upper2) {
    const int32_t ub1 = floor_of(d.upper1.get());
    const int32_t lb2 = d.lower2 ? floor_of(d.lower2.get()) : 0;
    const int32_t ub2 = floor_of(d.upper2.get());
    if (halted()) return true;
    // Initializers fill storage positions; more than the elements would
    // write past the array.
    const int64_t rows = std::max<int64_t>(0, int64_t{ub1} - lb1 + 1);
    const int64_t cols = std::max<int64_t>(0, int64_t{ub2} - lb2 + 1);
    if (ub1 >= lb1 && ub2 >= lb2 && inits > rows * cols)
      return runtime_error(msg::kTooManyInitializers, d.array_name);
    if (!dim_array(arrays, d.array_name, 2, lb1, ub1, lb2, ub2)) return request_halt();
  } else {
    const int32_t ub1 = d.upper1 ? floor_of(d.upper1.get()) : static_cast<int32_t>(inits - 1);
    if (halted()) return true;
    if (inits > std::max<int64_t>(0, int64_t{ub1} - lb1 + 1))
      return runtime_error(msg::kTooManyInitializers, d.array_name);
    if (!dim_array(arrays, d.array_name, 1, lb1, ub1)) return request_halt();
  }
  return store_initializers(d);
}

// The operation itself, once the array is known to exist.
bool run_array_op(const ArrayOpStmt& s);

}  // namespace

// DIM decl {, decl}: each declaration creates (or re-creates) its array.
bool exec_dim(const DimStmt& s) {
  for (const DimDecl& d : s.decls)
    if (dim_one(d)) return true;
  return false;
}

// REDIM [PRESERVE] name(ub1 [, ub2]): the lower bounds stay; PRESERVE keeps
// the elements both shapes share.
bool exec_redim(const RedimStmt& s) {
  const int32_t dims = s.dim2 ? 2 : 1;
  const int32_t ub1 = floor_of(s.dim1.get());
  const int32_t ub2 = s.dim2 ? floor_of(s.dim2.get()) : 0;
  if (halted()) return true;
  if (!redim_array(exec_state().arrays, s.array_name, s.preserve, dims, ub1, ub2)) return request_halt();
  return false;
}

// ERASE name {, name}: a name without an array only warns.
bool exec_erase(const EraseStmt& s) {
  for (const std::string& name : s.array_names) (void)erase_array(exec_state().arrays, name);
  return false;
}

// PUSH/APPEND a, v | POP a [, dest] | INSERT a, i, v | DELETE a, i |
// REVERSE a | SORT a [, from, to [, column]]
bool exec_array_op(const ArrayOpStmt& s) {
  if (!find_list_array(exec_state().arrays, s.array_name, s.op != ArrayOp::SORT)) return request_halt();
  return run_array_op(s);
}

namespace {

// The array after the operands were evaluated: a FUNCTION called by them
// may have erased or re-created it, so it is looked up again.
ScriptArray* array_after_operands(const ArrayOpStmt& s) {
  return find_list_array(exec_state().arrays, s.array_name, s.op != ArrayOp::SORT);
}

// POP a [, dest]: dest receives the last element, a text as it is and a
// number in its printed form.
bool pop_into(const ArrayOpStmt& s, ScriptArray& a) {
  std::optional<PoppedElement> last = array_pop(a, s.array_name);
  if (!last) return request_halt();
  if (s.dest_name.empty()) return false;
  const VarSlot slot = var_slot(s.dest_name);
  if (last->is_text)
    var_set_text(slot, last->text);
  else
    var_set_number(slot, last->number);
  return false;
}

// SORT a [, from, to [, column]]: an empty array is left alone before the
// range is even evaluated.
bool sort_array(const ArrayOpStmt& s) {
  const ScriptArray* before = find_array(exec_state().arrays, s.array_name);
  if (before->ub1 < before->lb1) return false;
  std::optional<SortRange> range;
  if (s.sort_has_args) {
    range.emplace();
    range->from = floor_of(s.arg1.get());
    range->to = floor_of(s.arg2.get());
    if (s.arg3) range->column = floor_of(s.arg3.get());
    if (halted()) return true;
  }
  ScriptArray* a = array_after_operands(s);
  if (!a) return request_halt();
  return array_sort(*a, range, s.array_name) ? false : request_halt();
}

bool run_array_op(const ArrayOpStmt& s) {
  ArrayTable& arrays = exec_state().arrays;
  switch (s.op) {
    case ArrayOp::PUSH: {
      const Value& v = *evaluate(s.arg1.get());
      if (halted()) return true;
      ScriptArray* a = array_after_operands(s);
      if (!a) return request_halt();
      return array_push(*a, v.is_number, number_for_element(v, s.array_name), v.text) ? false : request_halt();
    }
    case ArrayOp::POP: return pop_into(s, *find_array(arrays, s.array_name));
    case ArrayOp::INSERT: {
      const int32_t i = floor_of(s.arg1.get());
      const Value& v = *evaluate(s.arg2.get());
      if (halted()) return true;
      ScriptArray* a = array_after_operands(s);
      if (!a) return request_halt();
      return array_insert_checked(*a, i, v.is_number, number_for_element(v, s.array_name), v.text) ? false
                                                                                                     : request_halt();
    }
    case ArrayOp::DELETE: {
      const int32_t i = floor_of(s.arg1.get());
      if (halted()) return true;
      ScriptArray* a = array_after_operands(s);
      if (!a) return request_halt();
      return array_delete_checked(*a, i) ? false : request_halt();
    }
    case ArrayOp::SORT: return sort_array(s);
    case ArrayOp::REVERSE: array_reverse(*find_array(arrays, s.array_name)); return false;
  }
  return false;
}

}  // namespace

// SPLIT text, separator, dest$() | SPLIT dest$(), text, separator: the
// array is re-created with the pieces of text between the separators.
bool exec_split(const SplitStmt& s) {
  Value& text = *evaluate_take(s.text.get());
  const bool text_is_text = !text.is_number;
  const std::string whole = std::move(text.text);
  const Value& sep = *evaluate(s.separator.get());
  if (halted()) return true;
  const bool texts = text_is_text && !sep.is_number;
  if (!split_into_array(exec_state().arrays, s.dest_array, texts, whole, sep.text)) return request_halt();
  return false;
}

}  // namespace tarvel
