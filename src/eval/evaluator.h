#pragma once
// Expression evaluation: an ExprNode tree to a Value.
//
// evaluate hands out a slot of the result pool (eval/result_pool.h), fills
// it and returns it; numeric results never allocate. A number-only tree on
// plain numbers is computed by the number-only evaluator
// (eval/plain_numbers.h) without a Value.
//
// Evaluation has no error channel: messages are printed where they arise
// (base/report.h) and a default Value comes back; most of them let the run
// go on (runtime_warning). What halts the run (runtime_error; "The halting
// rule" in exec/runtime.h tells how a halt ends it): a number mixed with a
// text by "&" or "+", a "&" or "+" text longer than kMaxTextBytes, an
// expression nested too deeply for the stack, and whatever halts inside a
// FUNCTION body the expression calls (exec/procedures.h), the call depth
// limit included.

#include <cstdint>

#include "ast/expr.h"
#include "eval/plain_numbers.h"
#include "eval/result_pool.h"
#include "types/value.h"

namespace tarvel {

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

// The variable slot an IDENT node reads, or -1 (a named constant, or not
// an IDENT).
[[nodiscard]] int32_t expression_variable(const ExprNode* node);
// Whether evaluating the tree may call a user FUNCTION: the only way an
// evaluation can change a scalar variable.
[[nodiscard]] bool expression_calls_function(const ExprNode* node);

// The condition test of IF, ELSEIF, WHILE, DO/LOOP and iif: a number is
// true when not 0 (real part for complex; NaN is false), a text when not
// empty (blanks count).
[[nodiscard]] bool is_true_general(const ExprNode* node);  // the general evaluator's part of is_true
[[nodiscard]] inline bool is_true(const ExprNode* node) {
  // A number-only condition goes straight to its evaluator (a literal
  // condition too: plain_value's literal shortcut would cost every loop
  // test a branch).
  if (is_plain_expression(node)) {
    if (const PlainResult r = plain_value_of_plain(*node); r.kind != 0) return number_truth(r.value);
  }
  return is_true_general(node);
}

// Truth of an operand of NOT, AND and OR: a text must be non-empty after
// trimming blanks.
[[nodiscard]] bool is_true_trimmed(const Value& v);

}  // namespace tarvel
