#pragma once
// What the assignment statements share (exec/exec_assign.h): the
// subscripts of an element target, the length test of appending texts and
// the compound operators on a scalar.
//
// A subscript may call a FUNCTION that erases, re-creates, resizes or
// re-DIMs any array, so a statement evaluates the subscripts first and
// only then takes the array (looked up again when the array table changed
// meanwhile) and checks the bounds it has by then.

#include <cstdint>
#include <optional>
#include <string>

#include "ast/stmt.h"
#include "eval/variables.h"
#include "exec/runtime.h"
#include "types/array_table.h"
#include "types/value.h"

namespace tarvel {

// The value of e floored to a count (0 for a text).
[[nodiscard]] int32_t floor_of(const ExprNode* e);

// The subscripts of an element target, floored: j is index2's when the
// array has two dimensions and index2 is given (else the array's lb2).
struct Subscripts {
  int32_t i = 0;
  int32_t j = 0;
  bool has_j = false;
};

// Each subscript on a result ring of its own: the value an assignment
// evaluated before them stays valid.
[[nodiscard]] Subscripts read_subscripts(const ScriptArray& a, const ExprNode* index1, const ExprNode* index2);
// The storage position of the subscripts in a, nullopt outside its bounds.
[[nodiscard]] std::optional<size_t> position_of(const ScriptArray& a, const Subscripts& s);

// The length test of "+" and "&" on texts, and of += and &=.
[[nodiscard]] bool too_long_after_append(const std::string& text, const std::string& tail);

// The array an element assignment names, through the statement's cache.
[[nodiscard]] inline ScriptArray* target_array(const LetStmt& s, const std::string& name) {
  return find_array_cached(exec_state().arrays, name, s.array, s.array_generation);
}

// ---- Compound assignment (compound_assign.cpp) ----------------------------------

// Compound operators on a complex or rational scalar (old value or v of
// that kind): the result stored, and false. nullopt when neither applies.
[[nodiscard]] std::optional<bool> compound_exact(VarSlot slot, BinOp op, const Value& v);
// Turns v into the value a compound assignment stores (old op v). Returns
// true after a halting mismatch.
[[nodiscard]] bool apply_compound(const LetStmt& s, const std::string& name, Value& v);

}  // namespace tarvel
