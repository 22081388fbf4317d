#pragma once
// Expression evaluation: an ExprNode tree to a Value.
//
// evaluate hands out the next slot of a ring of 512 preallocated Values
// (the result pool), fills it and returns it; numeric results never
// allocate. A result stays valid until 512 further evaluations of the same
// call level have started: every user FUNCTION call runs its body on a ring
// of its own, so a caller's results survive whatever a FUNCTION does.
// Holders that keep a result longer copy it.
//
// Evaluation has no error channel: messages are printed where they arise
// and a default Value comes back. Only the two type mismatches of "&" and
// "+" halt the run (request_halt).

#include <cstdint>
#include <span>

#include "parser/expr.h"
#include "types/value.h"

namespace tarvel {

// Values one ring holds.
inline constexpr int RESULT_POOL_SIZE = 512;

// The value of node (the number 0 for a null node). The reference points
// into the result pool (see above).
[[nodiscard]] const Value& evaluate(const ExprNode* node);
// The same slot, writable: the caller owns the result and may move its text
// out (the slot is not read again before it is handed out anew).
[[nodiscard]] Value& evaluate_take(const ExprNode* node);

// The condition test of IF, ELSEIF, WHILE, DO/LOOP and iif: a number is
// true when not 0 (real part for complex; NaN is false), a text when not
// empty (blanks count).
[[nodiscard]] bool is_true(const ExprNode* node);

// Truth of an operand of NOT, AND and OR: a text must be non-empty after
// trimming blanks.
[[nodiscard]] bool is_true_trimmed(const Value& v);

// ---- Provided by the procedure code ----------------------------------------

// Runs user FUNCTION proc_index (an index of the ProcTable) with the
// argument values (already private copies the callee may move from) and
// stores its result in `result` (fresh on entry). Returns false when no
// result came back (result stays the number 0). Implemented with
// call_procedure in exec/procedures.cpp.
bool call_user_function(int32_t proc_index, std::span<Value> args, Value& result);

// ---- Result pool ---------------------------------------------------------------

// Takes the next slot of the current ring, reset to the fresh state.
[[nodiscard]] Value& take_result_slot();
// Drops every ring and starts over with slot 1 (tests and the run start).
void reset_result_pool();

}  // namespace tarvel
