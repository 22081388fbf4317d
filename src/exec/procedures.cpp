// SUB and FUNCTION calls with shallow binding: parameters, LOCAL names and
// a FUNCTION's result variable are ordinary variables whose previous values
// the call's frame saves and puts back when the call ends.
#include "exec/procedures.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "base/report.h"
#include "eval/evaluator.h"
#include "eval/evaluator_parts.h"
#include "eval/operator_rules.h"
#include "eval/plain_numbers.h"
#include "exec/compiled_body.h"
#include "exec/exec_statement.h"
#include "exec/runtime.h"
#include "parser/parse_tables.h"
#include "text/number_text.h"

namespace tarvel {

namespace {

// One frame per nesting level, reused from call to call.
std::array<CallFrame, MAX_CALL_DEPTH> frames;

// The argument copies of a CALL statement at each call depth (the depth of
// the caller), made on first use of that depth and reused, so a CALL
// allocates nothing once warmed up and a run that calls little does not
// touch the memory of all of them.
using CallArgs = std::array<Value, MAX_CALL_ARGS>;
std::array<std::unique_ptr<CallArgs>, MAX_CALL_DEPTH + 1> call_args;

// One step of a closed FUNCTION's body: RETURN value, when cond (a
// number-only tree) is null or true. A null value ends the body with the
// result 0 (the body's end).
struct ClosedStep {
  const ExprNode* cond = nullptr;
  const ExprNode* value = nullptr;
};
using ClosedBody = std::vector<ClosedStep>;

// The variable slots of each procedure, resolved on its first call: the
// result variable (FUNCTIONs) and the parameters in order.
struct ProcSlots {
  bool resolved = false;
  VarSlot result = -1;
  std::vector<VarSlot> params;
  // The result and parameter names differ from each other in more than
  // letter case: the call saves each without looking for an earlier save.
  bool distinct = false;
  bool text_result = false;  // the FUNCTION's name ends in "$"
  // A FUNCTION with a numeric result and distinct names: call_number_function
  // takes its calls with one argument per parameter.
  bool number_calls = false;
  // Whether the FUNCTION is closed (see "Closed FUNCTIONs" below): -1 not
  // looked at yet, 2 being looked at, 1 closed, 0 not (or given up on).
  int8_t closed = -1;
  ClosedBody closed_body;
  // Whether the FUNCTION runs by its compiled body (see "Compiled
  // FUNCTIONs" below): -1 not looked at yet, 1 compiled, 0 not (or given up
  // on).
  int8_t compiled = -1;
  CompiledBodyPtr compiled_body;
};
std::vector<ProcSlots> proc_slots;

// The procedure table, which lives as long as the process (looked up once
// rather than through proc_table's guard on every call).
const ProcTable& the_procs = proc_table();

bool ends_with_dollar(std::string_view name) { return !name.empty() && name.back() == '$'; }

// The text of a fresh variable: "" for a text name, else "0".
std::string_view default_text(std::string_view name) { return ends_with_dollar(name) ? "" : "0"; }

// Gives the variable the text of a fresh variable of that name (what
// var_set_text with default_text stores, without reading the text).
void set_default(VarSlot slot, std::string_view name) {
  if (ends_with_dollar(name)) {
    var_set_text(slot, "");
  } else {
    var_set_number(slot, 0.0);
  }
}

// Variable names as bind_local compares them: letter case ignored (slot
// names are already trimmed).
bool same_name(VarSlot a, VarSlot b) { return a == b || var_fold(a) == var_fold(b); }

[[gnu::noinline]] const ProcSlots& resolve_slots(int32_t proc_index, const ProcDef& proc) {
  if (proc_slots.size() <= static_cast<size_t>(proc_index))
    proc_slots.resize(std::max<size_t>(proc_table().count(), proc_index + 1));
  ProcSlots& ps = proc_slots[static_cast<size_t>(proc_index)];
  if (!ps.resolved) {
    ps.result = var_slot(proc.display_name);
    for (const ProcParam& p : proc.params) ps.params.push_back(var_slot(p.param_name));
    std::vector<int32_t> folds{var_fold(ps.result)};
    for (VarSlot slot : ps.params) folds.push_back(var_fold(slot));
    std::sort(folds.begin(), folds.end());
    ps.distinct = std::adjacent_find(folds.begin(), folds.end()) == folds.end();
    ps.text_result = ends_with_dollar(proc.display_name);
    ps.number_calls = proc.is_function && !ps.text_result && ps.distinct;
    ps.resolved = true;
  }
  return ps;
}

const ProcSlots& slots_of(int32_t proc_index, const ProcDef& proc) {
  if (static_cast<size_t>(proc_index) < proc_slots.size() && proc_slots[static_cast<size_t>(proc_index)].resolved)
    return proc_slots[static_cast<size_t>(proc_index)];
  return resolve_slots(proc_index, proc);
}

// Saves the variable in the frame, which has not saved it yet.
void save_new_in_frame(CallFrame& f, VarSlot slot) {
  if (static_cast<size_t>(f.saved_count) == f.saved.size())
    f.saved.resize(f.saved.empty() ? 16 : f.saved.size() * 2);
  save_variable_into(slot, f.saved[static_cast<size_t>(f.saved_count++)]);
}

// Saves the variable in the frame unless the frame already saved it (a
// name is saved once per frame; the first saved value is restored).
void save_in_frame(CallFrame& f, VarSlot slot) {
  for (int32_t i = 0; i < f.saved_count; ++i)
    if (same_name(f.saved[static_cast<size_t>(i)].slot, slot)) return;
  save_new_in_frame(f, slot);
}

// A TYPE-instance argument (a text naming a record variable) makes the
// parameter an instance of the same TYPE with copies of the fields.
void bind_record_fields(int32_t frame, const std::string& param, const std::string& arg_text) {
  const std::string type_name(record_type_of(arg_text));
  if (type_name.empty()) return;
  set_record_type(param, type_name);
  const int32_t t = find_type(type_name);
  if (t < 0) return;
  for (const TypeField& f : type_table()[t].fields) {
    const std::string field_text = var_storage_text(var_slot(arg_text + "." + f.field_name));
    bind_local(frame, param + "." + f.field_name, field_text);
  }
}

// Parameter i gets a copy of argument i, or 0 / "" when it is missing.
// BYREF makes no difference.
void bind_parameters(int32_t d, const ProcDef& proc, const ProcSlots& ps,
                     std::span<const Value> args) {
  CallFrame& frame = frames[static_cast<size_t>(d)];
  for (size_t i = 0; i < ps.params.size(); ++i) {
    const VarSlot slot = ps.params[i];
    const std::string& name = proc.params[i].param_name;
    if (i >= args.size()) {
      save_in_frame(frame, slot);
      set_default(slot, name);
      continue;
    }
    const Value& arg = args[i];
    if (!arg.is_number && !arg.text.empty()) bind_record_fields(d, name, arg.text);
    if (ps.distinct && frame.saved_count == static_cast<int32_t>(i) + 1) {
      save_new_in_frame(frame, slot);  // only the result and earlier parameters are saved
    } else {
      save_in_frame(frame, slot);
    }
    var_set_value(slot, arg);
  }
}

// Puts the frame's saved variables back, last saved first.
[[gnu::always_inline]] inline void restore_bindings(CallFrame& f) {
  for (int32_t i = f.saved_count - 1; i >= 0; --i) restore_variable(f.saved[static_cast<size_t>(i)]);
  f.saved_count = 0;
}

// The FUNCTION's result, read back from its result variable into the
// fresh `result`: a text for a name ending in "$", else the value its
// storage text denotes.
[[gnu::noinline]] void read_result_general(const ProcDef& proc, VarSlot slot, Value& result) {
  if (ends_with_dollar(proc.display_name)) {
    std::string scratch;
    set_text(result, var_storage_text_view(slot, scratch));
  } else if (var_is_text(slot) || !var_record_type(slot).empty()) {
    storage_text_to_value(var_storage_text(slot), result);
  } else {
    read_variable(slot, result);
  }
}

// The usual result is a plain number (never for a name ending in "$",
// whose variable is a text variable): the number alone.
inline void read_result(const ProcDef& proc, VarSlot slot, Value& result) {
  if (double x = 0.0; var_plain_number(slot, x) == 1) {
    result.number = x;
  } else {
    read_result_general(proc, slot, result);
  }
}

// Runs the procedure's body with the main loop on its own Program and
// labels, and puts the caller's back (pc stays at HALT_PC after a halt).
// The body works on the caller's control stacks; whatever a body leaves on
// them (a RETURN from inside a loop or a SELECT, a GOSUB never returned
// from) is dropped when it ends, because those entries point into the
// body's Program and would otherwise steer the caller's NEXT, CASE or
// BREAK.
[[gnu::always_inline]] inline void run_body(const ProcDef& proc) {
  ExecState& st = exec_state();
  Program* caller_program = st.program;
  const LabelTable* caller_labels = st.labels;
  const int32_t caller_pc = st.pc;
  const int32_t for_top = st.for_stack.top;
  const int32_t loop_top = st.loop_stack.top;
  const int32_t gosub_top = st.gosub_stack.top;
  const int32_t select_top = st.select_stack.top;
  const int32_t loop_floor = st.loop_floor;
  const int32_t select_floor = st.select_floor;
  st.loop_floor = loop_top + 1;
  st.select_floor = select_top + 1;
  st.program = proc.body.get();
  st.labels = proc.labels.get();
  st.pc = 0;
  // The caller's own RETURN may have run already (IF c THEN RETURN f(x)):
  // its request waits until this body is done.
  const bool caller_exit = st.body_exit;
  st.body_exit = false;
  if (st.program) run_procedure_body();
  st.body_exit = caller_exit;
  st.program = caller_program;
  st.labels = caller_labels;
  st.pc = halted() ? HALT_PC : caller_pc;
  st.for_stack.top = for_top;
  st.loop_stack.top = loop_top;
  st.gosub_stack.top = gosub_top;
  st.select_stack.top = select_top;
  st.loop_floor = loop_floor;
  st.select_floor = select_floor;
}

// Opens the frame of a call one level deeper (the caller has checked the
// depth limit).
CallFrame& open_frame(int32_t proc_index, VarSlot result_slot) {
  CallFrame& frame = frames[static_cast<size_t>(exec_state().call_depth++)];
  frame.proc = proc_index;
  frame.result_slot = result_slot;
  frame.saved_count = 0;
  return frame;
}

// Runs the body of the call whose bindings `frame` holds, reads a
// FUNCTION's result, puts the bindings back and closes the frame.
[[gnu::always_inline]] inline void finish_call(const ProcDef& proc, CallFrame& frame, Value& result) {
  run_body(proc);
  if (frame.result_slot >= 0) read_result(proc, frame.result_slot, result);
  restore_bindings(frame);
  --exec_state().call_depth;
}

// call_procedure with the result written into `result`.
bool invoke(int32_t proc_index, std::span<const Value> args, Value& result) {
  ExecState& st = exec_state();
  result.reset();
  if (st.call_depth >= MAX_CALL_DEPTH) {
    runtime_error("Runtime error: Stack overflow (max recursion depth 255)");
    return false;
  }
  const ProcDef& proc = proc_table()[proc_index];
  const ProcSlots& ps = slots_of(proc_index, proc);
  const int32_t d = st.call_depth;
  CallFrame& frame = open_frame(proc_index, proc.is_function ? ps.result : -1);
  // ps may move while the body runs (a first call of another procedure
  // resolves its slots): the frame keeps the result slot.
  const VarSlot result_slot = ps.result;
  if (proc.is_function) {
    save_new_in_frame(frame, result_slot);  // the frame is empty
    if (ps.text_result) {
      var_set_text(result_slot, "");
    } else {
      var_set_number(result_slot, 0.0);
    }
  }
  bind_parameters(d, proc, ps, args);
  finish_call(proc, frame, result);
  return true;
}

// ---- Closed FUNCTIONs -------------------------------------------------------
//
// A FUNCTION is closed when its body is only IF cond THEN RETURN value and
// RETURN value statements whose conditions and values are made of number
// literals, its own parameters, the operators + - * ^ and the comparisons,
// and calls of FUNCTIONs with such arguments. A call of it with plain
// numbers shows nothing while it runs: nothing is printed or noted (those
// operators have no messages or notes on numbers), no variable but its
// parameters is written and they are put back at its end, and nothing but
// its own body reads them or its result variable. So it is worked out on
// doubles: the parameters are bound as for every call, the steps run in
// order, and there is no frame of statements, result variable, result ring
// or run loop. When that way meets anything else (the call depth limit, a
// value that is not a plain number, a callee that is not closed), it gives
// up having shown nothing and put every binding back, and the call is made
// the general way from its start.

// Nesting of calls and operators in one RETURN value that the check takes.
constexpr int kClosedNesting = 16;

// The operators that neither print nor note anything on two numbers.
bool quiet_operator(BinOp op) {
  return op == BinOp::ADD || op == BinOp::SUB || op == BinOp::MUL || op == BinOp::POW || is_comparison(op);
}

bool is_param(const ProcSlots& ps, int32_t slot) {
  return std::find(ps.params.begin(), ps.params.end(), slot) != ps.params.end();
}

// A number-only tree of literals, the parameters and quiet operators.
bool closed_plain(const ExprNode* e, const ProcSlots& ps, int depth) {
  if (!e || depth > kClosedNesting * 4 || !is_plain_expression(e)) return false;
  switch (e->kind) {
    case ExprKind::NUMBER: return true;
    case ExprKind::IDENT: return is_param(ps, e->ident.slot != -1 ? e->ident.slot : evaluator::resolve_ident(*e));
    case ExprKind::BINOP:
      return quiet_operator(e->bop) && closed_plain(e->left.get(), ps, depth + 1) &&
             closed_plain(e->right.get(), ps, depth + 1);
    default: return false;
  }
}

void look_at_closed(int32_t proc_index);

// A RETURN value of a closed FUNCTION: a closed_plain tree, a quiet
// operator on two such values (evaluated left then right, as the general
// evaluator does), or a FUNCTION call whose arguments are closed_plain
// trees (the callee is looked at here; a call checks it again).
bool closed_value(const ExprNode* e, const ProcSlots& ps, int depth) {
  if (!e || depth > kClosedNesting) return false;
  if (is_plain_expression(e)) return closed_plain(e, ps, 0);
  if (e->kind == ExprKind::BINOP)
    return quiet_operator(e->bop) && e->chain <= MAX_RECURSIVE_CHAIN && closed_value(e->left.get(), ps, depth + 1) &&
           closed_value(e->right.get(), ps, depth + 1);
  if (e->kind != ExprKind::CALL_INDEX) return false;
  evaluator::resolve_call(*e);
  if (e->call.builtin >= 0 || e->call.proc < 0 || e->count() > MAX_CALL_ARGS) return false;
  for (const ExprPtr& a : e->args)
    if (!closed_plain(a.get(), ps, 0)) return false;
  look_at_closed(e->call.proc);
  return true;
}

// The RETURN of a single-line IF branch that holds only that statement.
const ReturnStmt* lone_return(const StmtNode* block) {
  if (!block || block->kind != StmtKind::BLOCK) return nullptr;
  const StmtNode* only = nullptr;
  for (const StmtPtr& stmt : block->as<BlockStmt>().stmts) {
    if (!stmt) continue;
    if (only) return nullptr;
    only = stmt.get();
  }
  return only && only->kind == StmtKind::RETURN ? &only->as<ReturnStmt>() : nullptr;
}

// The steps of a closed body, in the order the run loop reaches its
// statements; false when the body is not closed.
bool closed_steps(const Program& body, const ProcSlots& ps, ClosedBody& steps) {
  for (int32_t pc = 0; pc >= 0 && pc < body.count();) {
    const StmtNode* node = body.items[static_cast<size_t>(pc)].get();
    if (!node) {
      ++pc;
      continue;
    }
    if (node->next <= pc) return false;
    if (node->kind == StmtKind::NOP) {
      pc = node->next;
      continue;
    }
    if (node->kind == StmtKind::RETURN) {
      const ExprNode* value = node->as<ReturnStmt>().value.get();
      if (!closed_value(value, ps, 0)) return false;
      steps.push_back({nullptr, value});
      return true;
    }
    if (node->kind != StmtKind::IF) return false;
    const IfStmt& s = node->as<IfStmt>();
    const ReturnStmt* ret = lone_return(s.then_block.get());
    if (!ret || s.else_part || !s.then_label.empty() || !closed_plain(s.condition.get(), ps, 0) ||
        !closed_value(ret->value.get(), ps, 0))
      return false;
    steps.push_back({s.condition.get(), ret->value.get()});
    pc = node->next;
  }
  steps.push_back({nullptr, nullptr});  // the body's end: the result 0
  return true;
}

// Decides once whether the FUNCTION is closed (and the FUNCTIONs it calls).
void look_at_closed(int32_t proc_index) {
  // Sized for the whole table first, so that the slots of the callees
  // resolved below do not move the entries.
  if (proc_slots.size() < static_cast<size_t>(the_procs.count())) proc_slots.resize(static_cast<size_t>(the_procs.count()));
  const ProcDef& proc = the_procs[proc_index];
  (void)slots_of(proc_index, proc);
  ProcSlots& ps = proc_slots[static_cast<size_t>(proc_index)];
  if (ps.closed != -1) return;
  ps.closed = 2;
  ClosedBody steps;
  const bool closed = ps.number_calls && proc.body && closed_steps(*proc.body, ps, steps);
  ps.closed_body = std::move(steps);
  ps.closed = closed ? 1 : 0;
}

PlainResult closed_call(int32_t proc_index, const double* args, size_t count);
PlainResult closed_call_of(const ExprNode& e);

// A closed RETURN value (closed_value); kind 0 when it gives up.
PlainResult closed_eval(const ExprNode& e) {
  if (e.tree.plain == 1) return plain_value_of_plain(e);
  if (e.kind == ExprKind::BINOP) {
    const PlainResult l = closed_eval(*e.left);
    if (l.kind != 1) return {0.0, 0};
    const PlainResult r = closed_eval(*e.right);
    if (r.kind != 1) return {0.0, 0};
    return number_rule(e.bop, l.value, r.value);  // a quiet operator: never kind 0
  }
  return closed_call_of(e);
}

// A FUNCTION call in a closed RETURN value (its own function, so that the
// operators' recursion above keeps small frames).
[[gnu::noinline]] PlainResult closed_call_of(const ExprNode& e) {
  std::array<double, MAX_CALL_ARGS> numbers;
  const size_t count = e.args.size();
  for (size_t i = 0; i < count; ++i) {
    const PlainResult r = plain_value_of_plain(*e.args[i]);
    if (r.kind != 1) return {0.0, 0};  // the general way takes a boolean argument
    numbers[i] = r.value;
  }
  return closed_call(e.call.proc, numbers.data(), count);
}

// Runs the steps of a closed body with the parameters bound as
// call_number_function binds them. The result is what reading the result
// variable back would give: the RETURN value rounded as storing it rounds.
PlainResult run_closed_steps(const ClosedBody& steps) {
  for (const ClosedStep& step : steps) {
    if (step.cond) {
      const PlainResult c = plain_value_of_plain(*step.cond);
      if (c.kind == 0) return {0.0, 0};
      if (!number_truth(c.value)) continue;
    }
    if (!step.value) break;
    const PlainResult v = closed_eval(*step.value);
    if (v.kind != 1) return {0.0, 0};  // a boolean result is read back as a boolean: the general way
    return {round_to_16_digits(v.value), 1};
  }
  return {0.0, 1};
}

// A call of a closed FUNCTION with one plain number per parameter; kind 0,
// with every binding put back, when it gives up.
PlainResult closed_call(int32_t proc_index, const double* args, size_t count) {
  ExecState& st = exec_state();
  const int32_t depth = st.call_depth;
  // The general way refuses such a call with its message, and stops an
  // evaluation that comes near the end of the native stack.
  if (depth >= MAX_CALL_DEPTH || evaluator::stack_nearly_full()) return {0.0, 0};
  const ProcSlots& ps = proc_slots[static_cast<size_t>(proc_index)];
  // A result variable declared AS STRING (or a record) since is read back
  // as a text.
  if (ps.closed != 1 || ps.params.size() != count || !var_reads_numbers(ps.result)) return {0.0, 0};
  CallFrame& frame = frames[static_cast<size_t>(depth)];
  if (frame.saved.size() < count) [[unlikely]] frame.saved.resize(std::max<size_t>(16, count));
  SavedBinding* saved = frame.saved.data();
  const VarSlot* params = ps.params.data();
  for (size_t i = 0; i < count; ++i) {
    save_variable_into(params[i], saved[i]);
    var_set_number(params[i], args[i]);
  }
  st.call_depth = depth + 1;
  const PlainResult result = run_closed_steps(ps.closed_body);
  st.call_depth = depth;
  for (size_t i = count; i-- > 0;) restore_variable(saved[i]);
  return result;
}

// A run that counts, traces or watches its statements, and one that has
// halted (a body then runs no statement), makes its calls the general way.
bool watched_or_halted() { return step_limit != 0 || trace_statements || interrupt_watch || halted(); }

// call_number_function for a FUNCTION that is closed or not looked at yet:
// true with the result when the closed way took the call.
[[gnu::noinline]] bool call_closed_function(int32_t proc_index, std::span<const double> args, Value& result) {
  if (watched_or_halted()) return false;
  const auto index = static_cast<size_t>(proc_index);
  if (proc_slots[index].closed == -1) look_at_closed(proc_index);
  if (proc_slots[index].closed != 1) return false;
  const PlainResult r = closed_call(proc_index, args.data(), args.size());
  if (r.kind == 1) {
    result.number = r.value;
    return true;
  }
  proc_slots[index].closed = 0;  // given up on: the general way from now on
  return false;
}

// ---- Compiled FUNCTIONs ----------------------------------------------------
//
// A FUNCTION that is not closed but whose body holds only number-only
// assignments, IFs, WHILE loops and RETURNs (compiled_body.h) runs by the
// compiled form of its body: the call binds nothing and opens no frame,
// as the form works on a private frame and writes back only the variables
// that are not the call's own. When it is refused at its start (a variable
// that is no plain number, the loop stack nearly full) the call goes the
// general way; when it gives up part of the way (a step that would note or
// report something) it has written nothing, the call is made the general
// way from its start and the FUNCTION keeps to the general way from then
// on.

// Runs a compiled FUNCTION's call; true with the result when it was done.
bool run_compiled(ProcSlots& ps, std::span<const double> args, Value& result) {
  // The body evaluates no tree the general way, so its general run would
  // not look at the native stack either; its compiled run takes a frame of
  // fixed size.
  if (watched_or_halted()) return false;
  double x = 0.0;
  switch (run_compiled_body(*ps.compiled_body, args.data(), x)) {
    case BodyRun::kDone: result.number = x; return true;
    case BodyRun::kRefused: return false;
    case BodyRun::kGaveUp: break;
  }
  ps.compiled = 0;
  ps.compiled_body.reset();
  return false;
}

// The first call of a FUNCTION that is not closed compiles its body.
[[gnu::noinline]] bool compile_and_call(int32_t proc_index, std::span<const double> args, Value& result) {
  ProcSlots& ps = proc_slots[static_cast<size_t>(proc_index)];
  const ProcDef& proc = the_procs[proc_index];
  if (proc.body) ps.compiled_body = compile_body(*proc.body, ps.result, ps.params);
  ps.compiled = ps.compiled_body ? 1 : 0;
  return ps.compiled == 1 && run_compiled(ps, args, result);
}

}  // namespace

bool call_number_function(int proc_index, std::span<const double> args, Value& result) {
  ExecState& st = exec_state();
  const int32_t depth = st.call_depth;
  if (depth >= MAX_CALL_DEPTH) [[unlikely]] return false;
  const ProcDef& proc = the_procs[proc_index];
  const ProcSlots& ps = slots_of(proc_index, proc);
  const size_t count = args.size();
  if (!ps.number_calls || ps.params.size() != count) return false;
  // (Looking at a closed FUNCTION resolves the slots of its callees, which
  // moves no entry: the table was sized for every procedure when ps was.)
  if (ps.closed != 0 && call_closed_function(proc_index, args, result)) return true;
  if (ps.closed == 0 && ps.compiled == -1 && compile_and_call(proc_index, args, result)) return true;
  CallFrame& frame = frames[static_cast<size_t>(depth)];
  st.call_depth = depth + 1;
  // ps may move while the body runs (a first call of another procedure
  // resolves its slots), so everything read from it is read first.
  const VarSlot result_slot = ps.result;
  frame.proc = proc_index;
  frame.result_slot = result_slot;
  if (frame.saved.size() <= count) [[unlikely]] frame.saved.resize(std::max<size_t>(16, count + 1));
  SavedBinding* saved = frame.saved.data();
  save_variable_into(result_slot, saved[0]);
  var_scalar(result_slot).put_rounded(0.0);
  const VarSlot* params = ps.params.data();
  for (size_t i = 0; i < count; ++i) {
    save_variable_into(params[i], saved[i + 1]);
    var_set_number(params[i], args[i]);
  }
  frame.saved_count = static_cast<int32_t>(count + 1);
  finish_call(proc, frame, result);
  return true;
}

bool call_compiled_function(int proc_index, std::span<const double> args, Value& result) {
  const auto index = static_cast<size_t>(proc_index);
  if (index >= proc_slots.size()) return false;
  ProcSlots& ps = proc_slots[index];
  // (compiled 1 says the FUNCTION takes number calls and is not closed.)
  if (ps.compiled != 1 || ps.params.size() != args.size() || exec_state().call_depth >= MAX_CALL_DEPTH) return false;
  return run_compiled(ps, args, result);
}

Value call_procedure(int32_t proc_index, std::span<const Value> args) {
  Value result;
  invoke(proc_index, args, result);
  return result;
}

bool call_user_function(int proc_index, std::span<Value> args, Value& result) {
  return invoke(proc_index, std::span<const Value>(args.data(), args.size()), result);
}

namespace {

void bind_local_slot(int32_t frame, VarSlot slot, std::string_view text) {
  save_in_frame(frames[static_cast<size_t>(frame)], slot);
  var_set_text(slot, text);
}

}  // namespace

void bind_local(int32_t frame, std::string_view name, std::string_view text) {
  bind_local_slot(frame, var_slot(name), text);
}

CallFrame& innermost_frame() { return frames[static_cast<size_t>(exec_state().call_depth - 1)]; }

void forget_procedure_slots() { proc_slots.clear(); }

// CALL name [args] (also the implicit call): the arguments are evaluated
// left to right into copies; a FUNCTION's result is discarded.
bool exec_call(const CallStmt& s) {
  ExecState& st = exec_state();
  const int32_t p = proc_table().find_lowered(s.proc_name);
  if (p < 0) return runtime_error("Runtime error: Undefined SUB: ", s.proc_name);
  std::unique_ptr<CallArgs>& slot = call_args[static_cast<size_t>(st.call_depth)];
  if (!slot) slot = std::make_unique<CallArgs>();
  CallArgs& copies = *slot;
  const size_t n = std::min(s.args.size(), copies.size());
  for (size_t i = 0; i < n; ++i) copies[i] = *evaluate(s.args[i].get());
  Value result;
  invoke(p, std::span<const Value>(copies.data(), n), result);
  return false;
}

// LOCAL name {, name}: each name becomes local to the running procedure
// and starts at 0 (or "" for a text name).
bool exec_local(const LocalStmt& s) {
  ExecState& st = exec_state();
  if (st.call_depth == 0)
    return runtime_error("Runtime error: LOCAL can only be used inside SUB or FUNCTION");
  if (s.slots.size() != s.names.size()) {
    s.slots.clear();
    for (const std::string& name : s.names) s.slots.push_back(var_slot(name));
  }
  for (size_t i = 0; i < s.names.size(); ++i)
    bind_local_slot(st.call_depth - 1, s.slots[i], default_text(s.names[i]));
  return false;
}

// EXIT SUB, EXIT FUNCTION: the body ends before its next statement.
bool exec_exit_sub() {
  if (exec_state().call_depth == 0)
    return runtime_error("Runtime error: EXIT SUB/FUNCTION outside procedure");
  exec_state().body_exit = true;
  return false;
}

// RETURN [value]: inside a procedure it ends the body (a FUNCTION's value
// becomes its result); in the main program it is the GOSUB return.
bool exec_return(const ReturnStmt& s) {
  ExecState& st = exec_state();
  if (st.call_depth == 0) return exec_gosub_return();
  CallFrame& frame = innermost_frame();
  if (frame.result_slot >= 0 && s.value) {
    if (const PlainResult r = plain_value(s.value.get()); r.kind != 0) {  // a number-only value: no Value
      var_set_plain(frame.result_slot, r.value, r.kind == 2);
    } else {
      var_set_value(frame.result_slot, *evaluate(s.value.get()));
    }
  }
  st.body_exit = true;
  return false;
}

}  // namespace tarvel
