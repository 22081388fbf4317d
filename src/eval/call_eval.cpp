// Calls in the general evaluator: a CALL_INDEX node is a built-in, a user
// FUNCTION or an array element, in that order.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "eval/builtins.h"
#include "eval/evaluator_parts.h"
#include "eval/plain_numbers.h"
#include "eval/result_pool.h"
#include "eval/variables.h"
#include "exec/procedures.h"
#include "exec/runtime.h"
#include "parser/parse_tables.h"

namespace tarvel::evaluator {

namespace {

// calls_function of a long operator chain: its links from the bottom up,
// in a loop rather than by recursion down the left operands.
[[gnu::noinline]] bool chain_calls_function(const ExprNode* n) {
  std::vector<const ExprNode*> links;
  for (; n->kind == ExprKind::BINOP && n->tree.calls_function < 0 && n->chain > MAX_RECURSIVE_CHAIN; n = n->left.get())
    links.push_back(n);
  bool calls = calls_function(n);
  for (auto link = links.rbegin(); link != links.rend(); ++link) {
    calls = calls || calls_function((*link)->right.get());
    (*link)->tree.calls_function = calls ? 1 : 0;
  }
  return calls;
}

// An IDENT naming a text variable: its stored Value, which is what
// evaluating the IDENT yields (see var_text_scalar); else nullptr.
const Value* borrowed_text(const ExprNode* n) {
  if (!n || n->kind != ExprKind::IDENT) return nullptr;
  const int32_t code = n->ident.slot != -1 ? n->ident.slot : resolve_ident(*n);
  if (code < 0) return nullptr;
  const StoredScalar* text = var_text_scalar(code);
  return text ? &text->value() : nullptr;
}

// When every argument is a number-only tree on plain numbers: their values
// as the call's copies, and true. Such arguments have no effects, so
// evaluating them once gives what the two evaluations give. False (nothing
// evaluated, some copies overwritten) otherwise.
bool plain_arguments(const ExprNode& n, ArgumentSet& args) {
  const int count = n.count();
  for (int i = 0; i < count; ++i)
    if (!is_plain_expression(n.args[static_cast<size_t>(i)].get())) return false;
  for (int i = 0; i < count; ++i) {
    const PlainResult x = plain_value(n.args[static_cast<size_t>(i)].get());
    if (x.kind == 0) return false;
    Value& a = args[static_cast<size_t>(i)];
    if (x.kind == 1) {
      put_plain_number(a, x.value);  // the number alone when the copy holds one already
    } else {
      a.reset();
      a.number = x.value;
      a.is_boolean = true;
    }
  }
  return true;
}

// The arguments of a call when every one is a number-only tree that gives
// a plain number.
bool plain_argument_numbers(const ExprNode& n, std::array<double, MAX_CALL_ARGS>& numbers) {
  const int count = n.count();
  for (int i = 0; i < count; ++i) {
    const PlainResult r = plain_value(n.args[static_cast<size_t>(i)].get());
    if (r.kind != 1) return false;
    numbers[static_cast<size_t>(i)] = r.value;
  }
  return true;
}

}  // namespace

// The catalogue and the procedure table do not change while the nodes of
// a run exist.
void resolve_call(const ExprNode& n) {
  if (n.call.builtin == -1) {
    const int32_t found = find_builtin(n.name);
    n.call.builtin = found >= 0 ? found : NOT_A_BUILTIN;
  }
  if (n.call.builtin < 0 && n.call.proc == -1) {
    const int32_t proc = proc_table().find_lowered(n.name);
    n.call.proc = proc >= 0 && proc_table()[proc].is_function ? proc : NOT_A_FUNCTION;
  }
}

bool calls_function(const ExprNode* n) {
  if (!n) return false;
  if (n->tree.calls_function >= 0) return n->tree.calls_function == 1;
  if (n->kind == ExprKind::BINOP && n->chain > MAX_RECURSIVE_CHAIN) return chain_calls_function(n);
  bool calls = false;
  switch (n->kind) {
    case ExprKind::BINOP: calls = calls_function(n->left.get()) || calls_function(n->right.get()); break;
    case ExprKind::CALL_INDEX:
      resolve_call(*n);
      calls = n->call.builtin < 0 && n->call.proc >= 0;
      for (const ExprPtr& a : n->args) calls = calls || calls_function(a.get());
      break;
    default: break;
  }
  n->tree.calls_function = calls ? 1 : 0;
  return calls;
}

// FUNCTION call: arguments 1-3 are evaluated first (as for every call),
// then every argument is evaluated again into a private copy, then the
// body runs on a ring of its own and its result lands in this call's slot.
[[gnu::noinline]] Value& call_function(const ExprNode& n, int32_t proc) {
  const int count = n.count();
  if (std::array<double, MAX_CALL_ARGS> numbers; plain_argument_numbers(n, numbers)) {
    // Number-only arguments call no FUNCTION and show no effect: no
    // argument set and no second evaluation.
    Value& out = take_result_slot();
    const std::span<const double> values(numbers.data(), static_cast<size_t>(count));
    if (call_compiled_function(proc, values, out)) return out;
    enter_call_level();
    const bool done = call_number_function(proc, values, out);
    leave_call_level();
    if (done) return out;
  }
  ArgumentSet& args = take_argument_set();  // calls inside the arguments use the sets beyond this one
  if (!plain_arguments(n, args)) {
    for (int i = 0; i < count && i < 3; ++i) {
      const ExprNode* arg = n.args[static_cast<size_t>(i)].get();
      // Those first values are never read: a number-only argument whose
      // plain evaluation succeeds has no effect to show and is left out.
      if (plain_value(arg).kind == 0) (void)eval(arg);
    }
    for (int i = 0; i < count; ++i) {
      Value& v = eval(n.args[static_cast<size_t>(i)].get());
      Value& a = args[static_cast<size_t>(i)];
      a.reset();
      a.is_number = v.is_number;
      copy_numeric_fields(v, a);
      a.text.swap(v.text);
    }
  }
  Value& out = take_result_slot();
  enter_call_level();
  (void)call_user_function(proc, std::span<Value>(args.data(), static_cast<size_t>(count)), out);
  leave_call_level();
  give_back_argument_set();
  return out;
}

// Arguments 1-3 first, then a built-in, a user FUNCTION or an array
// element.
[[gnu::noinline]] Value& eval_call(const ExprNode& n) {
  std::array<const Value*, 3> first{};
  const int count = n.count();
  resolve_call(n);
  if (n.call.builtin < 0 && n.call.proc >= 0) return call_function(n, n.call.proc);
  // A built-in whose arguments call no user FUNCTION cannot see a variable
  // change while it runs, so a text variable argument is read in place
  // rather than copied (LEN(a$) and MID$(a$, i, 1) stay O(1) in its length).
  const bool borrow = n.call.builtin >= 0 && !calls_function(&n);
  for (int i = 0; i < count && i < 3; ++i) {
    const ExprNode* arg = n.args[static_cast<size_t>(i)].get();
    const Value* text = borrow ? borrowed_text(arg) : nullptr;
    first[static_cast<size_t>(i)] = text ? text : &eval(arg);
  }
  const int32_t row = n.call.builtin;
  if (row >= 0) {
    Value& out = take_result_slot();
    run_builtin(row, BuiltinCall{n, first, out});
    return out;
  }
  if (const ScriptArray* a = array_of(n))
    return read_element(n, *a, first[0], first[1]);
  Value& out = take_result_slot();
  runtime_warning("Unknown function or array: ", n.name);
  return out;
}

}  // namespace tarvel::evaluator
