// Compound assignment (+=, -=, *=, /=, \=, ^=, &=) on a scalar or an
// element: old value op new value, exact for fractions and complex numbers.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/messages.h"
#include "eval/operator_rules.h"
#include "exec/assign_targets.h"
#include "exec/runtime.h"
#include "text/number_text.h"
#include "types/array_table.h"
#include "types/complex.h"
#include "types/rational.h"

namespace tarvel {

namespace {

bool mismatch_in(std::string_view op, const std::string& name) {
  return runtime_error("Type mismatch in " + std::string(op) + ": ", name);
}

}  // namespace

// Returns nullopt, with nothing written, when neither side is complex or a fraction, so the plain
// number and text rules still apply. Otherwise the result is already stored in the slot and false
// comes back.
std::optional<bool> compound_exact(VarSlot slot, BinOp op, const Value& v) {
  const Value& stored = var_stored_form(slot);
  // A value kept as plain text counts too if it starts with the tag, so both forms take the exact
  // path.
  const bool old_complex = stored.is_complex || (!stored.is_number && stored.text.starts_with("CPLX:"));
  const bool old_rational = stored.is_rational || (!stored.is_number && stored.text.starts_with("RAT:"));
  // Complex wins over fraction: a fraction combined with a complex value goes through the complex
  // rules.
  const bool complex = old_complex || v.is_complex;
  if (!complex && !old_rational && !v.is_rational) return std::nullopt;
  if (op != BinOp::ADD && op != BinOp::SUB && op != BinOp::MUL && op != BinOp::DIV) {
    // ^= and \= work as the operator does in an expression (x = x ^ v):
    // an exact power of a fraction, a complex power, else the plain rule
    // on the numbers.
    Value out;
    const Value old_value = storage_text_to_value(var_storage_text(slot));
    const bool done = complex ? complex_binop(op, old_value, v, out) : rational_binop(op, old_value, v, out);
    if (!done) set_number(out, compound_rule(op, old_value.number, v.number));
    var_set_text(slot, value_to_storage_text(out));
    return false;
  }
  const std::string old = var_storage_text(slot);
  std::string out;
  // A failed operation still overwrites the variable, with a fixed zero-part text of its kind, and
  // the run goes on.
  if (complex) {
    if (!complex_compound_assign(old, op, v, out)) out = "CPLX:0,0";
  } else if (!rational_compound_assign(old, op, v, out)) {
    out = "RAT:0/0";
  }
  var_set_text(slot, out);
  return false;
}

// Takes the right operand in v and replaces it with the result; the target itself is only read
// here. On a mismatch or an overlong text v keeps the operand.
bool apply_compound(const LetStmt& s, const std::string& name, Value& v) {
  const bool appends = s.op == AssignOp::APPEND;
  const bool element = s.index1 != nullptr;
  bool text_target = false;
  Value old;
  if (element) {
    ScriptArray* a = target_array(s, name);
    if (!a) return runtime_error(msg::kArrayNotDimensioned, name);
    const Subscripts index = read_subscripts(*a, s.index1.get(), s.index2.get());
    if (halted()) return true;
    // Looked up again because evaluating the subscripts can run script code that changes the
    // arrays, which could leave the first pointer stale.
    a = target_array(s, name);
    if (!a) return runtime_error(msg::kArrayNotDimensioned, name);
    const std::optional<size_t> at = position_of(*a, index);
    if (!at) return runtime_error(msg::kSubscriptOutOfRange, name);
    text_target = a->is_text;
    if (text_target) {
      set_text(old, a->texts[*at]);
    } else {
      set_number(old, a->numbers[*at]);
    }
  } else {
    const VarSlot slot = var_slot(name);
    text_target = var_is_text(slot);
    if (text_target) {
      set_text(old, var_storage_text(slot));
    } else {
      set_number(old, var_val(slot));
    }
  }
  // Joining needs text on both sides: "AB" with "C" appended gives "ABC". The length is checked
  // before old grows.
  if (appends || (s.op == AssignOp::ADD && text_target)) {
    if (!text_target || v.is_number) return mismatch_in(assign_op_text(s.op), name);
    if (too_long_after_append(old.text, v.text))
      return runtime_error(msg::text_too_long(assign_op_text(s.op)));
    old.text += v.text;
    v = std::move(old);
    return false;
  }
  // Any other operator needs numbers on both sides.
  if (text_target || !v.is_number) return mismatch_in(assign_op_text(s.op), name);
  set_number(v, compound_rule(compound_binop(s.op), old.number, v.number));
  return false;
}

}  // namespace tarvel
