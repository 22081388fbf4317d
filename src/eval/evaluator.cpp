// Expression evaluation and the result pool.
#include "eval/evaluator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "base/messages.h"
#include "base/notes.h"
#include "eval/arg_rules.h"
#include "eval/builtins.h"
#include "eval/math_lib.h"
#include "eval/operator_rules.h"
#include "eval/plain_numbers.h"
#include "eval/variables.h"
#include "exec/procedures.h"
#include "exec/runtime.h"
#include "parser/parse_tables.h"
#include "parser/parser.h"
#include "platform/platform.h"
#include "text/number_text.h"
#include "types/array_table.h"

namespace tarvel {

namespace {

// Native stack kept free below the deepest evaluation: what an evaluation
// calls without evaluating further (built-ins, printing, the statements of
// a FUNCTION body up to their first evaluation) runs there. Far above what
// they need, also under AddressSanitizer.
constexpr std::ptrdiff_t kStackReserveBytes = std::ptrdiff_t{512} << 10;
// Native stack the evaluator may use below its first call when the system
// does not tell where the stack ends (the usual stack is 8 MiB).
constexpr std::ptrdiff_t kFallbackEvalStackBytes = std::ptrdiff_t{4} << 20;

// ---- Result pool ---------------------------------------------------------------

// A ring's slots come in chunks made when first reached: a FUNCTION body
// that evaluates little touches one chunk, not the whole ring.
constexpr uint32_t kRingChunk = 32;
using RingChunk = std::array<Value, kRingChunk>;

struct Ring {
  std::array<std::unique_ptr<RingChunk>, RESULT_POOL_SIZE / kRingChunk> chunks;
  uint32_t last = 0;  // slot handed out most recently
};
static_assert(RESULT_POOL_SIZE % kRingChunk == 0);

// One ring per user-FUNCTION nesting level: a body never reuses the slots
// its callers still hold.
struct Pool {
  Pool() {
    rings.push_back(std::make_unique<Ring>());
    current = rings.front().get();
  }
  std::vector<std::unique_ptr<Ring>> rings;
  size_t level = 0;
  Ring* current = nullptr;
};

Pool the_pool;

Pool& pool() { return the_pool; }

// Entering a level starts its ring over: whatever the previous call at
// that level evaluated was copied out when that call ended.
void enter_call_level() {
  Pool& p = pool();
  ++p.level;
  if (p.rings.size() <= p.level) p.rings.push_back(std::make_unique<Ring>());
  p.current = p.rings[p.level].get();
  p.current->last = 0;
}

void leave_call_level() {
  Pool& p = pool();
  --p.level;
  p.current = p.rings[p.level].get();
}

// The private argument copies of the FUNCTION calls being set up or run,
// one set per nesting level (kept, so their texts keep their buffers).
using ArgSet = std::array<Value, MAX_CALL_ARGS>;
std::vector<std::unique_ptr<ArgSet>> arg_sets;
size_t arg_depth = 0;

ArgSet& next_arg_set() {
  if (arg_sets.size() <= arg_depth) arg_sets.push_back(std::make_unique<ArgSet>());
  return *arg_sets[arg_depth];
}

// ---- Recursion guard -----------------------------------------------------------

// Below this address the evaluator refuses to go deeper: the reserve above
// the end of the thread's stack, taken from the system's stack size limit
// (so the guard holds whatever the limit is). Set by the first evaluation.
uintptr_t stack_limit = 0;

[[gnu::noinline, gnu::cold]] void set_stack_limit(uintptr_t here) {
  const uintptr_t floor = platform::stack_floor_address();
  stack_limit = here > kFallbackEvalStackBytes ? here - kFallbackEvalStackBytes : 1;
  if (floor != 0 && floor < here) stack_limit = floor + std::min<uintptr_t>(kStackReserveBytes, (here - floor) / 2);
}

// ---- Named constants -----------------------------------------------------------

enum class Constant : int32_t { PI, TAU, EULER, EPSILON, NUL, INF, NAN_, DATE, TIME, TIMER, RND };
constexpr std::array<std::string_view, 11> kConstantNames = {
    "pi", "tau", "euler", "epsilon", "null", "inf", "nan", "date$", "time$", "timer", "rnd"};

// IDENT cache values below -1 name a constant.
constexpr int32_t constant_code(int32_t k) { return -2 - k; }
constexpr int32_t code_constant(int32_t code) { return -2 - code; }

void set_constant(Constant c, Value& out) {
  switch (c) {
    case Constant::PI: return set_number(out, 3.141592653589793);
    case Constant::TAU: return set_number(out, 6.283185307179586);
    case Constant::EULER: return set_number(out, 2.718281828459045);
    case Constant::EPSILON: return set_number(out, 2.220446049250313e-16);
    case Constant::NUL: return;
    case Constant::INF: return set_number(out, HUGE_VAL);
    case Constant::NAN_: return set_number(out, script_nan());
    case Constant::DATE: return set_text(out, clock_date_text());
    case Constant::TIME: return set_text(out, clock_time_text());
    case Constant::TIMER: return set_number(out, platform::clock_seconds());
    case Constant::RND: return set_number(out, math_rnd(1.0));
  }
}

// Resolves an identifier once: a named constant (tested first, so a
// variable of that name can never be read) or the variable's slot.
int32_t resolve_ident(const ExprNode& n) {
  const std::string_view t = trim_spaces(n.name);
  const std::string l = lower_case(t);
  for (size_t k = 0; k < kConstantNames.size(); ++k)
    if (l == kConstantNames[k]) return n.slot = constant_code(static_cast<int32_t>(k));
  return n.slot = var_slot(t);
}

Value& eval(const ExprNode* node);

[[gnu::noinline]] Value& eval_ident(const ExprNode& n) {
  const int32_t code = n.slot != -1 ? n.slot : resolve_ident(n);
  Value& out = take_result_slot();
  if (code >= 0) {
    read_variable(code, out);
  } else {
    set_constant(static_cast<Constant>(code_constant(code)), out);
  }
  return out;
}

// ---- Operators -----------------------------------------------------------------

bool text_truth(const std::string& text) {
  return text.find_first_not_of(' ') != std::string::npos;
}

// Marks in n.slot a CALL_INDEX that names no built-in.
constexpr int32_t NOT_A_BUILTIN = -2;
// Marks in n.proc a CALL_INDEX that names no user FUNCTION.
constexpr int32_t NOT_A_FUNCTION = -2;

// Looks a CALL_INDEX name up once: the built-in row in n.slot, else the
// user FUNCTION in n.proc. The catalogue and the procedure table do not
// change while the nodes of a run exist.
void resolve_call(const ExprNode& n) {
  if (n.slot == -1) {
    const int32_t found = find_builtin(n.name);
    n.slot = found >= 0 ? found : NOT_A_BUILTIN;
  }
  if (n.slot < 0 && n.proc == -1) {
    const int32_t proc = proc_table().find_lowered(n.name);
    n.proc = proc >= 0 && proc_table()[proc].is_function ? proc : NOT_A_FUNCTION;
  }
}

bool calls_function(const ExprNode* n);

// calls_function of a long operator chain: its links from the bottom up,
// in a loop rather than by recursion down the left operands.
[[gnu::noinline]] bool chain_calls_function(const ExprNode* n) {
  std::vector<const ExprNode*> links;
  for (; n->kind == ExprKind::BINOP && n->calls_function < 0 && n->chain > MAX_RECURSIVE_CHAIN; n = n->left.get())
    links.push_back(n);
  bool calls = calls_function(n);
  for (auto link = links.rbegin(); link != links.rend(); ++link) {
    calls = calls || calls_function((*link)->right.get());
    (*link)->calls_function = calls ? 1 : 0;
  }
  return calls;
}

// Whether the tree contains a user FUNCTION call (cached in the node).
bool calls_function(const ExprNode* n) {
  if (!n) return false;
  if (n->calls_function >= 0) return n->calls_function == 1;
  if (n->kind == ExprKind::BINOP && n->chain > MAX_RECURSIVE_CHAIN) return chain_calls_function(n);
  bool calls = false;
  switch (n->kind) {
    case ExprKind::BINOP: calls = calls_function(n->left.get()) || calls_function(n->right.get()); break;
    case ExprKind::CALL_INDEX:
      resolve_call(*n);
      calls = n->slot < 0 && n->proc >= 0;
      for (const ExprPtr& a : n->args) calls = calls || calls_function(a.get());
      break;
    default: break;
  }
  n->calls_function = calls ? 1 : 0;
  return calls;
}

// The variable an IDENT names, or -1 for a named constant.
int32_t ident_variable(const ExprNode& n) {
  const int32_t code = n.slot != -1 ? n.slot : resolve_ident(n);
  return code >= 0 ? code : -1;
}

// An IDENT naming a text variable: its stored Value, which is what
// evaluating the IDENT yields (see var_text_value); else nullptr.
const Value* borrowed_text(const ExprNode* n) {
  if (!n || n->kind != ExprKind::IDENT) return nullptr;
  const int32_t slot = ident_variable(*n);
  return slot >= 0 ? var_text_value(slot) : nullptr;
}

// ---- Plain numbers ---------------------------------------------------------------

// The array a CALL_INDEX names, through the node's cache.
ScriptArray* array_of(const ExprNode& n) {
  return find_array_cached(exec_state().arrays, n.name, n.array, n.array_generation);
}

// Whether a tree is made only of number literals, variables and operators
// other than "&" (cached in the node). Such a tree evaluates without side
// effects and without messages as long as every operand is a plain number,
// which plain_number checks as it goes. A long operator chain is none (its
// plain evaluation would recurse down all of it).
bool plain_tree(const ExprNode* n) {
  if (!n) return false;
  if (n->plain >= 0) return n->plain == 1;
  bool ok = false;
  switch (n->kind) {
    case ExprKind::NUMBER: ok = true; break;
    case ExprKind::IDENT: ok = (n->slot != -1 ? n->slot : resolve_ident(*n)) >= 0; break;
    case ExprKind::CALL_INDEX:  // an array element, when the name is no function
      resolve_call(*n);
      ok = n->slot < 0 && n->proc < 0 && (n->count() == 1 || n->count() == 2) &&
           plain_tree(n->args[0].get()) && (n->count() == 1 || plain_tree(n->args[1].get()));
      break;
    case ExprKind::BINOP:
      ok = n->bop != BinOp::CONCAT && n->chain <= MAX_RECURSIVE_CHAIN &&
           (n->bop == BinOp::NOT || plain_tree(n->left.get())) && plain_tree(n->right.get());
      break;
    default: break;
  }
  n->plain = ok ? 1 : 0;
  if (ok && n->kind == ExprKind::IDENT) n->variable = &var_store::var(n->slot);
  if (ok) n->plain_fn = plain_evaluator_for(*n);
  return ok;
}

// L op R for a BINOP other than NOT.
inline void binop_values(const ExprNode& n, Value& l, const Value& r, Value& out) { value_rule(n.bop, l, r, out); }

// Subscripts found out of range so far (read_element counts them), the
// array of the last one, and the count up to which a note has explained
// them: AND and OR compare the count around their operands.
uint64_t subscript_misses = 0;
uint64_t misses_explained = 0;
const std::string* missed_array = nullptr;

// The note that a subscript went out of range on a side of AND or OR
// whose result did not matter (the other side had decided it).
[[gnu::cold, gnu::noinline]] void note_decided_side(const ExprNode& n, const Value& l, const Value& r,
                                                    uint64_t before, uint64_t between) {
  const bool decides = n.bop == BinOp::OR;  // the truth that decides the result alone
  const bool left_decided = is_true_trimmed(l) == decides && subscript_misses != between;
  const bool right_decided = is_true_trimmed(r) == decides && between != before;
  if (!left_decided && !right_decided) return;
  misses_explained = subscript_misses;
  if (note_wanted(Remark::BOTH_SIDES_EVALUATED))
    report_note(Remark::BOTH_SIDES_EVALUATED, {missed_array ? std::string_view(*missed_array) : "an array"});
}

// AND, OR whose left operand gave `left` (taken over), with `before` the
// count of subscript misses before the left operand: both sides are
// evaluated, as for every operator.
Value& finish_logical(const ExprNode& n, Value& left, uint64_t before) {
  Value l = std::move(left);
  const uint64_t between = subscript_misses;
  const Value& r = eval(n.right.get());
  if (subscript_misses != before && subscript_misses != misses_explained) [[unlikely]]
    note_decided_side(n, l, r, before, between);
  Value& out = take_result_slot();
  binop_values(n, l, r, out);
  return out;
}

[[gnu::noinline]] Value& eval_logical(const ExprNode& n) {
  const uint64_t before = subscript_misses;
  return finish_logical(n, eval(n.left.get()), before);
}

// A BINOP other than NOT, AND and OR whose left operand gave `left`: the
// right operand is evaluated and the operator applied. The left result is
// moved out of its slot first, so nothing the right operand does can touch
// it.
[[gnu::always_inline]] inline Value& finish_binop(const ExprNode& n, Value& left) {
  Value l;
  if (kind_flags(left) == kPlainNumberFlags) {
    // Two plain numbers (say, two FUNCTION results) need no Value rules.
    l.number = left.number;
    const Value& r = eval(n.right.get());
    const PlainResult x = kind_flags(r) == kPlainNumberFlags ? number_rule(n.bop, l.number, r.number) : PlainResult{0.0, 0};
    Value& out = take_result_slot();
    if (x.kind == 0) {
      binop_values(n, l, r, out);
    } else {
      out.number = x.value;
      out.is_boolean = x.kind == 2;
    }
    return out;
  }
  l = std::move(left);
  const Value& r = eval(n.right.get());
  Value& out = take_result_slot();
  binop_values(n, l, r, out);
  return out;
}

// A long operator chain: the links past MAX_RECURSIVE_CHAIN from the
// bottom up, in a loop (each link's result is taken over by the next link
// at once). The links are what the recursion would do: every AND or OR
// link counts the misses from the start of the chain.
[[gnu::noinline]] Value& eval_chain(const ExprNode& n) {
  std::vector<const ExprNode*> links;
  const ExprNode* bottom = &n;
  for (; bottom->chain > MAX_RECURSIVE_CHAIN; bottom = bottom->left.get()) links.push_back(bottom);
  const uint64_t before = subscript_misses;
  Value* result = &eval(bottom);
  for (auto link = links.rbegin(); link != links.rend(); ++link) {
    const ExprNode& l = **link;
    const bool logical = l.bop == BinOp::AND || l.bop == BinOp::OR;
    result = logical ? &finish_logical(l, *result, before) : &finish_binop(l, *result);
  }
  return *result;
}

// BINOP: NOT looks at its right operand only; every other operator
// evaluates left then right (no short circuit).
[[gnu::noinline]] Value& eval_binop(const ExprNode& n) {
  if (n.bop == BinOp::NOT) {
    const bool truth = is_true_trimmed(eval(n.right.get()));
    Value& out = take_result_slot();
    set_boolean(out, !truth);
    return out;
  }
  if (n.chain > MAX_RECURSIVE_CHAIN) [[unlikely]] return eval_chain(n);
  if (n.bop == BinOp::AND || n.bop == BinOp::OR) return eval_logical(n);
  return finish_binop(n, eval(n.left.get()));
}

// ---- Calls ---------------------------------------------------------------------

// When every argument is a number-only tree on plain numbers: their values
// as the call's copies, and true. Such arguments have no effects, so
// evaluating them once gives what the two evaluations give. False (nothing
// evaluated, some copies overwritten) otherwise.
bool plain_arguments(const ExprNode& n, ArgSet& args) {
  const int count = n.count();
  for (int i = 0; i < count; ++i)
    if (!plain_tree(n.args[static_cast<size_t>(i)].get())) return false;
  for (int i = 0; i < count; ++i) {
    double x = 0.0;
    const int kind = plain_number(*n.args[static_cast<size_t>(i)], x);
    if (kind == 0) return false;
    Value& a = args[static_cast<size_t>(i)];
    if (kind == 1) {
      put_plain_number(a, x);  // the number alone when the copy holds one already
    } else {
      a.reset();
      a.number = x;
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
    const ExprNode* arg = n.args[static_cast<size_t>(i)].get();
    if (!plain_tree(arg)) return false;
    const PlainResult r = arg->plain_fn(*arg);
    if (r.kind != 1) return false;
    numbers[static_cast<size_t>(i)] = r.value;
  }
  return true;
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
    enter_call_level();
    const bool done = call_number_function(proc, std::span<const double>(numbers.data(), static_cast<size_t>(count)), out);
    leave_call_level();
    if (done) return out;
  }
  ArgSet& args = next_arg_set();
  ++arg_depth;  // calls inside the arguments use the sets beyond this one
  if (!plain_arguments(n, args)) {
    for (int i = 0; i < count && i < 3; ++i) {
      const ExprNode* arg = n.args[static_cast<size_t>(i)].get();
      // Those first values are never read: a number-only argument whose
      // plain evaluation succeeds has no effect to show and is left out.
      double unused = 0.0;
      if (!plain_tree(arg) || plain_number(*arg, unused) == 0) (void)eval(arg);
    }
    for (int i = 0; i < count; ++i) {
      Value& v = eval(n.args[static_cast<size_t>(i)].get());
      Value& a = args[static_cast<size_t>(i)];
      a.reset();
      a.is_number = v.is_number;
      a.is_boolean = v.is_boolean;
      a.is_complex = v.is_complex;
      a.is_rational = v.is_rational;
      a.num = v.num;
      a.den = v.den;
      a.number = v.number;
      a.imag = v.imag;
      a.text.swap(v.text);
    }
  }
  Value& out = take_result_slot();
  enter_call_level();
  (void)call_user_function(proc, std::span<Value>(args.data(), static_cast<size_t>(count)), out);
  leave_call_level();
  --arg_depth;
  return out;
}

// Array element: one subscript per dimension, floored, inside the bounds.
[[gnu::noinline]] Value& read_element(const ExprNode& n, const ScriptArray& a, const Value* a1, const Value* a2) {
  Value& out = take_result_slot();
  if (a.dims != n.count() || !a1) {
    runtime_warning(msg::kWrongDimensions, n.name);
    return out;
  }
  const int64_t i = to_count(a1->number);
  const int64_t j = a.dims == 2 ? to_count(a2 ? a2->number : 0.0) : a.lb2;
  if (!in_bounds(a, i, j)) {
    runtime_warning(msg::kSubscriptOutOfRange, n.name);
    ++subscript_misses;
    missed_array = &n.name;
    return out;
  }
  const size_t at = element_position(a, i, j);
  if (a.is_text) {
    set_text(out, a.texts[at]);
  } else {
    set_number(out, a.numbers[at]);
  }
  return out;
}

// CALL_INDEX: arguments 1-3 first, then a built-in, a user FUNCTION or an
// array element, in that order.
[[gnu::noinline]] Value& eval_call(const ExprNode& n) {
  std::array<const Value*, 3> first{};
  const int count = n.count();
  resolve_call(n);
  // A built-in whose arguments call no user FUNCTION cannot see a variable
  // change while it runs, so a text variable argument is read in place
  // rather than copied (LEN(a$) and MID$(a$, i, 1) stay O(1) in its length).
  if (n.slot < 0 && n.proc >= 0) return call_function(n, n.proc);
  const bool borrow = n.slot >= 0 && !calls_function(&n);
  for (int i = 0; i < count && i < 3; ++i) {
    const ExprNode* arg = n.args[static_cast<size_t>(i)].get();
    const Value* text = borrow ? borrowed_text(arg) : nullptr;
    first[static_cast<size_t>(i)] = text ? text : &eval(arg);
  }
  const int32_t row = n.slot;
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

// ---- Dispatch ------------------------------------------------------------------

// Literals: the Value of the node itself.
[[gnu::noinline]] Value& eval_literal(const ExprNode& n) {
  Value& out = take_result_slot();
  switch (n.kind) {
    case ExprKind::NUMBER: out.number = n.number; break;
    case ExprKind::STRING:
      out.is_number = false;
      out.text = n.text;
      break;
    case ExprKind::BOOLEAN: set_boolean(out, n.boolean); break;
    case ExprKind::IMAGINARY: set_complex(out, n.real, n.imaginary); break;
    case ExprKind::RATIONAL: set_rational(out, n.numerator, n.denominator); break;
    case ExprKind::IDENT:
    case ExprKind::BINOP:
    case ExprKind::CALL_INDEX: break;
  }
  return out;
}

// The recursion goes through here: the frame is kept small (every case is
// a call) so that deep FUNCTION recursion fits the native stack.
Value& eval_node(const ExprNode& n) {
  switch (n.kind) {
    case ExprKind::IDENT: return eval_ident(n);
    case ExprKind::BINOP: {
      double x = 0.0;
      const int kind = n.plain != 0 && plain_tree(&n) ? plain_number(n, x) : 0;
      if (kind == 0) return eval_binop(n);
      Value& out = take_result_slot();
      out.number = x;
      out.is_boolean = kind == 2;
      return out;
    }
    case ExprKind::CALL_INDEX: {
      // A user FUNCTION once resolved: straight to the call (one native
      // frame less per call, which deep recursion feels).
      if (n.proc >= 0 && n.slot < 0) return call_function(n, n.proc);
      double x = 0.0;
      if (n.plain == 0 || !plain_tree(&n) || plain_number(n, x) == 0) return eval_call(n);
      Value& out = take_result_slot();
      out.number = x;
      return out;
    }
    case ExprKind::NUMBER:
    case ExprKind::STRING:
    case ExprKind::BOOLEAN:
    case ExprKind::IMAGINARY:
    case ExprKind::RATIONAL: return eval_literal(n);
  }
  return take_result_slot();
}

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

}  // namespace

Value& take_result_slot() {
  Ring& r = *pool().current;
  r.last = (r.last + 1) % RESULT_POOL_SIZE;
  std::unique_ptr<RingChunk>& chunk = r.chunks[r.last / kRingChunk];
  if (!chunk) [[unlikely]] chunk = std::make_unique<RingChunk>();
  Value& v = (*chunk)[r.last % kRingChunk];
  v.reset();
  return v;
}

void reset_result_pool() {
  Pool& p = pool();
  p.level = 0;
  p.current = p.rings.front().get();
  for (auto& ring : p.rings) {
    for (auto& chunk : ring->chunks)
      if (chunk)
        for (Value& v : *chunk) v.reset();
    ring->last = 0;
  }
  arg_depth = 0;
}

const Value* evaluate(const ExprNode* node) { return &eval(node); }

Value* evaluate_take(const ExprNode* node) { return &eval(node); }

double evaluate_number_apart(const ExprNode* node) {
  double x = 0.0;
  if (plain_tree(node) && plain_number(*node, x) != 0) return x;
  enter_call_level();
  x = number_of(eval(node));
  leave_call_level();
  return x;
}

int32_t expression_variable(const ExprNode* node) {
  return node && node->kind == ExprKind::IDENT ? ident_variable(*node) : -1;
}

bool expression_calls_function(const ExprNode* node) { return calls_function(node); }

bool expression_is_plain(const ExprNode* node) { return plain_tree(node); }

int evaluate_plain(const ExprNode* node, double& out) {
  return plain_tree(node) ? plain_number(*node, out) : 0;
}

bool is_true_general(const ExprNode* node) {
  double x = 0.0;
  if (plain_tree(node) && plain_number(*node, x) != 0) return number_truth(x);
  return value_is_true(eval(node));
}

bool is_true_trimmed(const Value& v) {
  if (v.is_number) return v.number != 0.0 && !std::isnan(v.number);
  return text_truth(v.text);
}

}  // namespace tarvel
