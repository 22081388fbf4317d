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
// (base/report.h) and a default Value comes back; most of them let the run
// go on (runtime_warning). What halts the run (runtime_error; exec/runtime.h
// tells how a halt ends it): a number mixed with a text by "&"
// or "+", a "&" or "+" text longer than kMaxTextBytes, an expression nested
// too deeply for the stack, and whatever halts inside a FUNCTION body the
// expression calls (exec/procedures.h), the call depth limit included.

#include <cstdint>

#include "ast/expr.h"
#include "eval/plain_numbers.h"
#include "types/value.h"

namespace tarvel {

// Values one ring holds.
inline constexpr int RESULT_POOL_SIZE = 512;

// The value of node (the number 0 for a null node); never null. The
// pointer is a slot of the result pool (see above).
[[nodiscard]] const Value* evaluate(const ExprNode* node);
// The same slot, writable: the caller owns the result and may move its text
// out (the slot is not read again before it is handed out anew).
[[nodiscard]] Value* evaluate_take(const ExprNode* node);

// The number of node (0 for a text), evaluated on a result ring of its own:
// the results the caller holds stay valid however much node evaluates
// (element subscripts evaluated after the value that is stored).
[[nodiscard]] double evaluate_number_apart(const ExprNode* node);

// A number-only expression (number literals, variables, operators other
// than "&") on operands that all hold plain numbers: its value in out
// without taking a result slot; 1 for a number, 2 for a boolean (out 1 or
// 0). 0 when the expression or an operand is of any other kind: nothing
// was evaluated then, and the caller uses evaluate.
[[nodiscard]] int evaluate_plain(const ExprNode* node, double& out);
// Whether node is such a number-only expression (plain_number in
// eval/plain_numbers.h then evaluates it).
[[nodiscard]] bool expression_is_plain(const ExprNode* node);

// The variable slot an IDENT node reads, or -1 (a named constant, or not
// an IDENT).
[[nodiscard]] int32_t expression_variable(const ExprNode* node);
// Whether evaluating the tree may call a user FUNCTION: the only way an
// evaluation can change a scalar variable.
[[nodiscard]] bool expression_calls_function(const ExprNode* node);

// The condition test of IF, ELSEIF, WHILE, DO/LOOP and iif: a number is
// true when not 0 (real part for complex; NaN is false), a text when not
// empty (blanks count).
[[nodiscard]] bool is_true_general(const ExprNode* node);
[[nodiscard]] inline bool is_true(const ExprNode* node) {
  if (node && node->plain == 1) {
    // A number-only condition that the fast evaluator can take.
    const PlainResult r = node->plain_fn(*node);
    if (r.kind != 0) return number_truth(r.value);
  }
  return is_true_general(node);
}

// Truth of an operand of NOT, AND and OR: a text must be non-empty after
// trimming blanks.
[[nodiscard]] bool is_true_trimmed(const Value& v);

// User FUNCTION calls go to call_user_function (exec/procedures.h) with the
// evaluator's private argument copies; the result is written into the
// call's own slot.

// ---- Result pool ---------------------------------------------------------------

// Takes the next slot of the current ring, reset to the fresh state.
[[nodiscard]] Value& take_result_slot();
// Drops every ring and starts over with slot 1 (tests and the run start).
void reset_result_pool();

}  // namespace tarvel
