// The general evaluator's entry points and its dispatch on the node kind,
// behind the recursion guard. The parts it dispatches to are listed in
// eval/evaluator_parts.h.
#include "eval/evaluator.h"

#include <algorithm>
#include <cstdint>

#include "eval/evaluator_parts.h"
#include "eval/plain_numbers.h"
#include "eval/result_pool.h"
#include "exec/runtime.h"
#include "platform/platform.h"

namespace tarvel {

namespace evaluator {

namespace {

// Native stack kept free below the deepest evaluation: what an evaluation
// calls without evaluating further (built-ins, printing, the statements of
// a FUNCTION body up to their first evaluation) runs there. Far above what
// they need, also under AddressSanitizer.
constexpr std::ptrdiff_t kStackReserveBytes = std::ptrdiff_t{512} << 10;
// Native stack the evaluator may use below its first call when the system
// does not tell where the stack ends (the usual stack is 8 MiB).
constexpr std::ptrdiff_t kFallbackEvalStackBytes = std::ptrdiff_t{4} << 20;

// Below this address the evaluator refuses to go deeper: the reserve above
// the end of the thread's stack, taken from the system's stack size limit
// (so the guard holds whatever the limit is). Set by the first evaluation.
uintptr_t stack_limit = 0;

[[gnu::noinline, gnu::cold]] void set_stack_limit(uintptr_t here) {
  const uintptr_t floor = platform::stack_floor_address();
  stack_limit = here > kFallbackEvalStackBytes ? here - kFallbackEvalStackBytes : 1;
  if (floor != 0 && floor < here) stack_limit = floor + std::min<uintptr_t>(kStackReserveBytes, (here - floor) / 2);
}

// Literals: the Value of the node itself.
[[gnu::noinline]] Value& eval_literal(const ExprNode& n) {
  Value& out = take_result_slot();
  switch (n.kind) {
    case ExprKind::NUMBER: out.number = n.number; break;
    case ExprKind::STRING:
      out.is_number = false;
      out.text = n.text();
      break;
    case ExprKind::BOOLEAN: set_boolean(out, n.boolean); break;
    case ExprKind::IMAGINARY: set_complex(out, 0.0, n.number); break;
    case ExprKind::RATIONAL: set_rational(out, n.fraction.numerator, n.fraction.denominator); break;
    case ExprKind::IDENT:
    case ExprKind::BINOP:
    case ExprKind::CALL_INDEX: break;
  }
  return out;
}

// A number-only result in a result slot.
Value& plain_result(const PlainResult& r) {
  Value& out = take_result_slot();
  out.number = r.value;
  out.is_boolean = r.kind == 2;
  return out;
}

// The recursion goes through here: the frame is kept small (every case is
// a call) so that deep FUNCTION recursion fits the native stack.
Value& eval_node(const ExprNode& n) {
  switch (n.kind) {
    case ExprKind::IDENT: return eval_ident(n);
    case ExprKind::BINOP: {
      const PlainResult r = plain_value(&n);
      if (r.kind == 0) return eval_binop(n);
      return plain_result(r);
    }
    case ExprKind::CALL_INDEX: {
      // A user FUNCTION once resolved: straight to the call (one native
      // frame less per call, which deep recursion feels).
      if (n.call.proc >= 0 && n.call.builtin < 0) return call_function(n, n.call.proc);
      const PlainResult r = plain_value(&n);
      if (r.kind == 0) return eval_call(n);
      return plain_result(r);
    }
    case ExprKind::NUMBER:
    case ExprKind::STRING:
    case ExprKind::BOOLEAN:
    case ExprKind::IMAGINARY:
    case ExprKind::RATIONAL: return eval_literal(n);
  }
  return take_result_slot();
}

}  // namespace

bool stack_nearly_full() { return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < stack_limit; }

Value& eval(const ExprNode* node) {
  if (!node) return take_result_slot();
  const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  if (here < stack_limit) [[unlikely]] {
    if (!halted()) runtime_error("Runtime error: Expression too deeply nested");
    return take_result_slot();
  }
  if (stack_limit == 0) [[unlikely]] set_stack_limit(here);
  return eval_node(*node);
}

}  // namespace evaluator

using evaluator::eval;

const Value* evaluate(const ExprNode* node) { return &eval(node); }

Value* evaluate_take(const ExprNode* node) { return &eval(node); }

double evaluate_number_apart(const ExprNode* node) {
  if (const PlainResult r = plain_value(node); r.kind != 0) return r.value;
  enter_call_level();
  const double x = number_of(eval(node));
  leave_call_level();
  return x;
}

int32_t expression_variable(const ExprNode* node) {
  return node && node->kind == ExprKind::IDENT ? evaluator::ident_variable(*node) : -1;
}

bool expression_calls_function(const ExprNode* node) { return evaluator::calls_function(node); }

bool is_true_general(const ExprNode* node) { return value_is_true(eval(node)); }

}  // namespace tarvel
