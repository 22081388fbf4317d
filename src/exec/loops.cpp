// Loops: FOR ... NEXT, FOR ... IN ... NEXT, WHILE ... WEND, DO ... LOOP,
// and the multi-level exits BREAK n and CONTINUE n.
//
// ForStack holds what NEXT needs; LoopStack records every active loop of
// any kind so that BREAK and CONTINUE can count levels. Loop variables are
// ordinary variables kept as number text.
#include <cmath>
#include <string>
#include <string_view>

#include "base/messages.h"
#include "base/report.h"
#include "eval/arg_rules.h"
#include "eval/evaluator.h"
#include "eval/plain_numbers.h"
#include "eval/variables.h"
#include "exec/exec_statement.h"
#include "exec/run_notes.h"
#include "exec/runtime.h"
#include "text/number_text.h"

namespace tarvel {

namespace {

// Puts element `pos` (counted from 0) of a one-dimensional array into the
// loop variable: a text as it is, a number as its number text.
// A position the array no longer has (the body shortened it) leaves the
// variable as it is.
void assign_element(VarSlot var, const ScriptArray& a, size_t pos) {
  if (a.is_text) {
    if (pos < a.texts.size()) var_set_text(var, a.texts[pos]);
  } else {
    if (pos < a.numbers.size()) var_set_number(var, a.numbers[pos]);
  }
}

// Pushes the LoopStack entry of a loop head; false (after the message and
// the halt) when the stack is full.
bool push_loop(bool is_for, int32_t close_index) {
  ExecState& st = exec_state();
  if (st.loop_stack.full()) {
    runtime_error(msg::kLoopsTooDeep);
    return false;
  }
  LoopEntry& e = st.loop_stack.push();
  e.is_for = is_for;
  e.close_index = close_index;
  return true;
}

// Reserves a ForStack entry together with the loop's LoopStack entry.
ForEntry* push_for(int32_t close_index) {
  ExecState& st = exec_state();
  if (st.for_stack.full() || st.loop_stack.full()) {
    runtime_error(msg::kLoopsTooDeep);
    return nullptr;
  }
  push_loop(true, close_index);
  return &st.for_stack.push();
}

// Leaves the innermost active loop (and its ForStack entry); returns its
// closing statement's index.
int32_t pop_loop_level() {
  ExecState& st = exec_state();
  const LoopEntry top = st.loop_stack.back();
  if (top.is_for) st.for_stack.pop();
  st.loop_stack.pop();
  return top.close_index;
}

// A loop head met while an earlier pass of the same loop is still on the
// stack: that pass was left by a jump (GOTO out of the body, or back before
// the head), so the loops entered after it are dropped and the loop's own
// entry becomes the top. Returns whether there was such an entry. Only the
// running body's entries are searched (a recursive call runs the same
// loop afresh).
bool resume_loop_entry(int32_t close_index) {
  ExecState& st = exec_state();
  const int32_t floor = loop_search_floor();
  for (int32_t i = st.loop_stack.top; i >= floor; --i) {
    if (st.loop_stack.entries[static_cast<size_t>(i)].close_index != close_index) continue;
    while (st.loop_stack.top > i) pop_loop_level();
    return true;
  }
  return false;
}

// Ends the innermost FOR or FOR IN loop at its NEXT.
bool finish_for() {
  ExecState& st = exec_state();
  st.for_stack.pop();
  st.loop_stack.pop();
  return false;
}

// The level of BREAK n / CONTINUE n (1 when absent); prints the message
// and halts when it is below 1 or above the number of active loops.
bool checked_level(const ArgumentStmt& s, const char* word, int32_t& level) {
  level = s.argument ? to_count(evaluate(s.argument.get())->number) : 1;
  const int32_t active = exec_state().loop_stack.size();
  const std::string level_text = spaced_integer_text(level);
  if (level < 1) {
    runtime_error(std::string("Invalid ") + word + " level: ", level_text);
    return false;
  }
  if (level > active) {
    runtime_error(std::string(word) + " " + level_text + " exceeds active loop depth (",
                  spaced_integer_text(active) + ")");
    return false;
  }
  return true;
}

// ---- Loops repeated from NEXT or WEND ----
// A loop whose body calls no FUNCTION and holds only number-only
// assignments, IFs in either form on number-only conditions (with their
// ELSEIF, ELSE and END IF), loops of the same sort and the jumps BREAK,
// CONTINUE and GOTO repeats that body here, without
// going back to the run loop after each pass. The body runs by the run
// loop's own rules: a statement that falls through goes on at its next, a
// jump to a statement of the body goes on there, and a jump out of the
// body or a halt ends the repetition (the run loop goes on from where the
// counter was placed). The counter is at each statement as the run loop
// puts it, so messages keep their lines. None of these statements runs
// other statements or ends a procedure, so the run loop would see nothing
// but what the repetition sees. A step limit, tracing or Ctrl+C watch
// leaves every statement to the run loop.

constexpr int32_t kMaxRepeatedBody = 16;  // longer bodies are left to the run loop

bool calls_none(const ExprNode* a, const ExprNode* b = nullptr, const ExprNode* c = nullptr) {
  return !expression_calls_function(a) && !expression_calls_function(b) && !expression_calls_function(c);
}

// The assignments and conditions the repetition takes are number-only
// ones (texts gain nothing from it); one that has not run yet is taken
// when it calls no FUNCTION, as its first run will tell the rest.
bool is_plain_assignment(const StmtNode& node) {
  if (node.kind != StmtKind::LET) return false;
  const LetStmt& s = node.as<LetStmt>();
  if (s.plain_store >= 0) return s.number_store;
  return calls_none(s.value.get(), s.index1.get(), s.index2.get());
}

bool is_plain_condition(const ExprNode* condition, ConditionTest test) {
  return test ? is_plain_expression(condition) : calls_none(condition);
}

// A statement of a single-line IF's branch: an assignment or a jump.
bool is_branch_statement(const StmtNode& node) {
  switch (node.kind) {
    case StmtKind::GOTO: return true;
    case StmtKind::BREAK:
    case StmtKind::CONTINUE: return calls_none(node.as<ArgumentStmt>().argument.get());
    default: break;
  }
  return is_plain_assignment(node);
}

bool is_repeatable_branch(const StmtNode* node) {
  if (!node) return true;
  if (node->kind == StmtKind::GOTO) return true;
  if (node->kind != StmtKind::BLOCK) return false;
  for (const StmtPtr& stmt : node->as<BlockStmt>().stmts) {
    if (stmt && !is_branch_statement(*stmt)) return false;
  }
  return true;
}

// Whether the statement at pc, inside the body that ends at end, is one
// the repetition runs.
bool is_repeatable(const StmtNode* node, int32_t pc, int32_t end) {
  if (!node) return false;
  switch (node->kind) {
    case StmtKind::LET: return is_plain_assignment(*node);
    case StmtKind::IF: {
      const IfStmt& s = node->as<IfStmt>();
      return is_plain_condition(s.condition.get(), s.test) && is_repeatable_branch(s.then_block.get()) &&
             is_repeatable_branch(s.else_part.get());
    }
    case StmtKind::ELSEIF: {
      const ElseIfStmt& s = node->as<ElseIfStmt>();
      return is_plain_condition(s.condition.get(), s.test);
    }
    case StmtKind::ELSE:
    case StmtKind::ENDIF:
    case StmtKind::NEXT:
    case StmtKind::WEND: return true;
    case StmtKind::FOR: {
      const ForStmt& s = node->as<ForStmt>();
      return s.next_index > pc && s.next_index < end && calls_none(s.start.get(), s.limit.get(), s.step.get());
    }
    case StmtKind::WHILE: {
      const WhileStmt& s = node->as<WhileStmt>();
      return s.wend_index > pc && s.wend_index < end && is_plain_condition(s.condition.get(), s.test);
    }
    default: break;
  }
  return is_branch_statement(*node);
}

// Whether the statement at i is a number-only store or a single-line IF
// that falls through to the next statement: a body of those alone runs in
// order, from first to end, unless a statement jumps.
bool is_straight(const StmtNode& node, int32_t i) {
  if (node.next != i + 1) return false;
  if (node.kind == StmtKind::LET) return node.as<LetStmt>().number_store;
  return node.kind == StmtKind::IF && !node.as<IfStmt>().is_block();
}

// How the statements from first up to end (excluded) of the current
// Program repeat: not at all when one is no statement the repetition runs.
// The statements are given their executors now (as their first run would),
// so that run_body calls them straight.
BodyShape repeatable_body(int32_t first, int32_t end) {
  const Program& program = *exec_state().program;
  if (first < 0 || first >= end || end > program.count() || end - first > kMaxRepeatedBody) return BodyShape::kNone;
  bool straight = true;
  for (int32_t i = first; i < end; ++i) {
    const StmtNode* node = program.items[static_cast<size_t>(i)].get();
    if (!is_repeatable(node, i, end)) return BodyShape::kNone;
    straight = straight && is_straight(*node, i);
  }
  for (int32_t i = first; i < end; ++i) {
    StmtNode& node = *program.items[static_cast<size_t>(i)];
    if (node.kind == StmtKind::IF) {
      if (const StmtExecutor own = if_executor_of_form(node.as<IfStmt>())) node.exec = own;
    }
    if (!node.exec) node.exec = executor_for(node.kind);
  }
  return straight ? BodyShape::kStraight : BodyShape::kStructured;
}

// The statement at pc of the current Program (nullptr past its end). A
// NEXT or WEND met in a single-line IF's branch is not that statement: its
// loop's passes go through the IF again and are left to the run loop.
const StmtNode* statement_at(int32_t pc) {
  const Program& program = *exec_state().program;
  return pc >= 0 && pc < program.count() ? program.items[static_cast<size_t>(pc)].get() : nullptr;
}

bool unwatched() { return step_limit == 0 && !trace_statements && !interrupt_watch; }

// Runs the body from first up to end once, by the run loop's rules. True
// when the run reached end; false when a statement halted or the run left
// the body (the counter then says where the run loop goes on). A straight
// body (is_straight) runs in order and ends its pass at any jump, the
// shortest way round.
template <BodyShape shape>
[[gnu::always_inline]] inline bool run_body(int32_t first, int32_t end) {
  ExecState& st = exec_state();
  const StmtPtr* const items = st.program->items.data();
  if constexpr (shape == BodyShape::kStraight) {
    for (int32_t pc = first; pc < end; ++pc) {
      st.pc = pc;
      StmtNode& node = *items[pc];
      const bool jumped = node.exec(node);  // repeatable_body gave every statement its executor
      if (st.halt_requested || jumped) [[unlikely]] return false;
      if (st.pc != pc) [[unlikely]] {
        st.pc = fall_through_index(*st.program, st.pc + 1);
        return false;
      }
    }
    return true;
  }
  const auto span = static_cast<uint32_t>(end - first);
  int32_t pc = first;
  do {
    st.pc = pc;
    StmtNode& node = *items[pc];
    const bool jumped = node.exec(node);
    const int32_t at = st.pc;
    if (jumped || at != pc || st.halt_requested) [[unlikely]] {
      if (st.halt_requested) return false;
      pc = jumped ? at : fall_through_index(*st.program, at + 1);
      // An END IF reached by a jump (an IF whose condition is false) does
      // nothing: the run goes on after it straight away.
      if (static_cast<uint32_t>(pc - first) < span && items[pc]->kind == StmtKind::ENDIF) pc = items[pc]->next;
    } else {
      pc = node.next;
    }
    // Before first or past end (as unsigned, both are above span).
    if (static_cast<uint32_t>(pc - first) > span) [[unlikely]] {
      st.pc = pc;
      return false;
    }
  } while (pc != end);
  return true;
}

[[gnu::always_inline]] inline bool run_body(BodyShape shape, int32_t first, int32_t end) {
  return shape == BodyShape::kStraight ? run_body<BodyShape::kStraight>(first, end)
                                       : run_body<BodyShape::kStructured>(first, end);
}

bool condition_holds(LoopCond kind, const ExprNode* condition) {
  switch (kind) {
    case LoopCond::NONE: return true;
    case LoopCond::WHILE: return is_true(condition);
    case LoopCond::UNTIL: return !is_true(condition);
  }
  return true;
}

}  // namespace

namespace {

// The number of a FOR's start, limit or step (`part`). A number-only tree
// gives its number straight: it tells nothing and is neither complex nor
// a fraction. Any other goes the general way, with the notes of a complex
// part and (exact: start and step) of a fraction.
double for_part(const ForStmt& s, const ExprNode* e, bool exact, std::string_view part) {
  if (const PlainResult r = plain_value(e); r.kind != 0) return r.value;
  const Value* v = evaluate(e);
  const double x = v->number;
  if (exact) {
    check_for_exact(s, *v, part);
  } else {
    check_for_plain(s, *v, part);
  }
  return x;
}

}  // namespace

// FOR var = start TO limit [STEP step]: the body always runs once; NEXT
// tests.
bool exec_for(const ForStmt& s) {
  const double start = for_part(s, s.start.get(), true, "start");
  const double limit = for_part(s, s.limit.get(), false, "limit");
  const double step = for_part(s, s.step.get(), true, "step");
  if (halted()) return true;
  check_for_start(s, start, limit, step);
  if (resume_loop_entry(s.next_index)) pop_loop_level();
  if (s.slot < 0) s.slot = var_slot(s.var_name);
  const VarSlot var = s.slot;
  var_set_number(var, start);
  ForEntry* e = push_for(s.next_index);
  if (!e) return true;
  *e = ForEntry{.var = var, .value = &var_scalar(var), .limit = limit, .step = step, .body_pc = exec_state().pc + 1};
  return false;
}

// NEXT [var]: steps the innermost FOR or FOR IN loop, whatever name is
// written. FOR: var = var + step, again while not past the limit (for a
// step <= 0, while var >= limit). The variable is read back each time, so
// a change made in the body counts.
namespace {

// NEXT of a FOR IN loop, or of a FOR loop whose variable holds something
// other than a plain number.
[[gnu::noinline]] bool exec_next_general() {
  ExecState& st = exec_state();
  if (st.for_stack.empty()) return runtime_error(msg::kNextWithoutFor);
  ForEntry& e = st.for_stack.back();
  if (e.is_for_in) {
    e.index += 1;
    if (e.index > static_cast<int32_t>(e.limit)) return finish_for();
    if (const ScriptArray* a = find_array(st.arrays, *e.array)) {
      if (a->dims == 1) assign_element(e.var, *a, static_cast<size_t>(e.index));
    }
    st.pc = e.body_pc;
    return true;
  }
  const double v = var_val(e.var) + e.step;
  var_set_number(e.var, v);
  const bool finished = e.step > 0 ? v > e.limit : v < e.limit;
  if (finished) return finish_for();
  st.pc = e.body_pc;
  return true;
}

}  // namespace

namespace {

// NEXT's usual case, a whole-number loop variable, read and written in
// place (other numbers need the rounding of the general path): 1 when the
// loop goes on, 0 when it is finished, -1 when the general path must step.
int step_whole_for(ForEntry& e) {
  if (e.is_for_in || kind_flags(e.value->value()) != kPlainNumberFlags) return -1;
  const double v = e.value->value().number + e.step;
  if (!is_small_integer(v)) return -1;
  e.value->replace_plain_number(v);
  const bool finished = e.step > 0 ? v > e.limit : v < e.limit;
  return finished ? 0 : 1;
}

// The FOR loop on top of the ForStack goes on from the NEXT at next_pc
// over a body the repetition runs: pass after pass until the loop ends, a
// statement halts or the run leaves the body. The ForStack's top is read
// afresh after each pass, as the NEXT itself would.
[[gnu::noinline]] bool repeat_for_body(int32_t next_pc) {
  ExecState& st = exec_state();
  for (;;) {
    const ForEntry& top = st.for_stack.back();
    if (!run_body(top.body_shape, top.body_pc, next_pc)) return true;
    st.pc = next_pc;
    if (st.for_stack.empty()) [[unlikely]] return exec_next_general();
    ForEntry& e = st.for_stack.back();
    const int stepped = step_whole_for(e);
    if (stepped < 0) return exec_next_general();
    if (stepped == 0) return finish_for();
    if (e.repeats_until != next_pc) [[unlikely]] {
      st.pc = e.body_pc;
      return true;
    }
  }
}

// The end of repeat_one_store when the store did not simply fall through:
// a halt, or a jump the run loop follows.
bool leave_one_store(bool jumped) {
  ExecState& st = exec_state();
  if (!jumped && !st.halt_requested) st.pc = fall_through_index(*st.program, st.pc + 1);
  return true;
}

// A body a(v) = x of one element store, with v the loop variable and x a
// literal or another variable: what its passes store, while the loop
// variable's element lies inside the bounds, without running the LET.
struct ElementFill {
  double* data = nullptr;  // the elements; null when the body is no such store now
  size_t count = 0;
  int64_t lb = 0, ub = 0;
  double x = 0.0;
};

// Whether s has the form of a fill: a(v) = x, with number-only x and v
// (plain_store 2, which also gives their IDENTs their variables).
bool is_fill_form(const ForEntry& e, const LetStmt& s) {
  const ExprNode* index = s.index1.get();
  const ExprNode* value = s.value.get();
  if (s.plain_store != 2 || s.index2 || index->kind != ExprKind::IDENT || &index->ident.variable->value != e.value)
    return false;
  return value->kind == ExprKind::NUMBER ||
         (value->kind == ExprKind::IDENT && &value->ident.variable->value != e.value);
}

// The fill of s (of is_fill_form) now, as element_let's short path would
// store it: the array cached in s is the current one, numeric and
// one-dimensional, and x a plain number. No pass can change any of that
// (it stores one number), so it holds until the loop ends or a pass needs
// the LET itself.
ElementFill element_fill(const LetStmt& s) {
  ElementFill fill;
  const ExprNode* value = s.value.get();
  if (value->kind == ExprKind::NUMBER) {
    fill.x = value->number;
  } else if (var_plain_number(*value->ident.variable, fill.x) == 0) {
    return fill;
  }
  ScriptArray* a = s.array;
  if (!a || s.array_generation != exec_state().arrays.generation() || a->is_text || a->dims != 1) return fill;
  fill.data = a->numbers.data();
  fill.count = a->numbers.size();
  fill.lb = a->lb1;
  fill.ub = a->ub1;
  return fill;
}

// The passes of a fill from the loop variable's value v on: true when the
// loop has ended, false when v's element is outside the bounds (the LET
// runs that pass and reports it). v is a whole number below 2^53 (see
// repeat_one_store), exact in 64 bits, so the subscript is v itself when
// it lies inside 32-bit bounds.
template <bool up>
[[gnu::always_inline]] inline bool run_fill(const ElementFill& fill, double& v, double step, double limit) {
  for (;;) {
    const auto row = static_cast<int64_t>(v);
    if (row < fill.lb || row > fill.ub) return false;
    const auto at = static_cast<size_t>(row - fill.lb);
    if (at >= fill.count) return false;
    fill.data[at] = fill.x;
    v += step;
    if (up ? v > limit : v < limit) return true;
  }
}

// The passes of repeat_one_store for whole steps upwards (up) or not.
template <bool up>
bool step_one_store(ForEntry& e, StmtNode& node, int32_t next_pc) {
  ExecState& st = exec_state();
  const int32_t pc = e.body_pc;
  const StmtExecutor run = node.exec;
  StoredScalar& var = *e.value;
  const double step = e.step;
  const double limit = e.limit;
  const bool fills = is_fill_form(e, node.as<LetStmt>());
  for (;;) {
    if (const ElementFill fill = fills ? element_fill(node.as<LetStmt>()) : ElementFill{}; fill.data) {
      double v = var.value().number;
      const bool ended = run_fill<up>(fill, v, step, limit);
      var.replace_plain_number(v);
      if (ended) break;
    }
    st.pc = pc;
    const bool jumped = run(node);
    if (jumped || st.halt_requested || st.pc != pc) [[unlikely]] return leave_one_store(jumped);
    const double v = var.value().number + step;
    var.replace_plain_number(v);
    if (up ? v > limit : v < limit) break;
  }
  st.pc = next_pc;
  return finish_for();
}

// The same for the usual inner loop, a body of one number-only store that
// falls through to the NEXT: such a store touches no control stack, so
// the loop stays on top, and unless it stores the loop variable itself,
// a whole-number step keeps that variable a whole number below 2^53
// while it is not past a limit below 2^52: the variable is stepped
// without the checks of step_whole_for.
[[gnu::noinline]] bool repeat_one_store(ForEntry& e, StmtNode& node, int32_t next_pc) {
  ExecState& st = exec_state();
  const LetStmt& s = node.as<LetStmt>();
  constexpr double kBound = 4503599627370496.0;  // 2^52
  if ((s.index1 || s.slot != e.var) && is_small_integer(e.step) && std::fabs(e.limit) < kBound &&
      std::fabs(e.step) < kBound)
    return e.step > 0 ? step_one_store<true>(e, node, next_pc) : step_one_store<false>(e, node, next_pc);
  const int32_t pc = e.body_pc;
  for (;;) {
    st.pc = pc;
    const bool jumped = node.exec(node);
    if (jumped || st.halt_requested || st.pc != pc) [[unlikely]] return leave_one_store(jumped);
    st.pc = next_pc;
    const int stepped = step_whole_for(e);
    if (stepped < 0) return exec_next_general();
    if (stepped == 0) return finish_for();
  }
}

}  // namespace

bool exec_next() {
  ExecState& st = exec_state();
  if (st.for_stack.empty()) return exec_next_general();
  ForEntry& e = st.for_stack.back();
  const int stepped = step_whole_for(e);
  if (stepped < 0) return exec_next_general();
  if (stepped == 0) return finish_for();
  const int32_t next_pc = st.pc;
  if (e.repeats_until == -2) [[unlikely]] {
    const StmtNode* at = statement_at(next_pc);
    e.body_shape = at && at->kind == StmtKind::NEXT ? repeatable_body(e.body_pc, next_pc) : BodyShape::kNone;
    e.repeats_until = e.body_shape != BodyShape::kNone ? next_pc : -1;
  }
  if (e.repeats_until == next_pc && unwatched()) {
    StmtNode& first = *st.program->items[static_cast<size_t>(e.body_pc)];
    if (e.body_pc + 1 == next_pc && first.next == next_pc && first.kind == StmtKind::LET &&
        first.as<LetStmt>().number_store)
      return repeat_one_store(e, first, next_pc);
    return repeat_for_body(next_pc);
  }
  st.pc = e.body_pc;
  return true;
}

// FOR var IN array: the elements of a one-dimensional array in order; the
// array's bounds at the start fix the number of passes.
bool exec_for_in(const ForInStmt& s) {
  ExecState& st = exec_state();
  const ScriptArray* a = find_array(st.arrays, s.array_name);
  if (!a) return runtime_error("Array not dimensioned in FOR IN: ", s.array_name);
  if (a->dims != 1) return runtime_error("FOR IN only supports 1D arrays: ", s.array_name);
  const bool var_is_text = !s.var_name.empty() && s.var_name.back() == '$';
  if (var_is_text != a->is_text)
    return runtime_error("Type mismatch in FOR IN: ", s.var_name + " and " + s.array_name);
  if (resume_loop_entry(s.next_index)) pop_loop_level();
  if (a->ub1 < a->lb1) {
    st.pc = s.next_index + 1;
    return true;
  }
  const VarSlot var = var_slot(s.var_name);
  assign_element(var, *a, 0);
  ForEntry* e = push_for(s.next_index);
  if (!e) return true;
  const double limit = static_cast<double>(a->ub1) - static_cast<double>(a->lb1);
  *e = ForEntry{.is_for_in = true, .var = var, .value = &var_scalar(var), .array = &s.array_name, .limit = limit,
                .body_pc = st.pc + 1};
  return false;
}

// WHILE cond: skips past its WEND when false; the first pass registers the
// loop (WEND jumps back to the statement after the WHILE).
bool exec_while(const WhileStmt& s) {
  ExecState& st = exec_state();
  const bool registered = resume_loop_entry(s.wend_index);
  if (!test_condition(s.condition.get(), s.test)) {
    if (halted()) return true;
    if (registered) st.loop_stack.pop();
    st.pc = s.wend_index + 1;
    return true;
  }
  if (!registered && !push_loop(false, s.wend_index)) return true;
  return false;
}

// WEND: tests its WHILE's condition; again: back into the body.
bool exec_wend(const WendStmt& s) {
  ExecState& st = exec_state();
  if (!s.head_known) [[unlikely]] {
    const StmtNode* head = s.while_index >= 0 && s.while_index < st.program->count()
                              ? st.program->items[static_cast<size_t>(s.while_index)].get()
                              : nullptr;
    s.head = head && head->kind == StmtKind::WHILE ? &head->as<WhileStmt>() : nullptr;
    s.head_known = true;
  }
  if (!s.head || !test_condition(s.head->condition.get(), s.head->test)) {
    st.loop_stack.pop();
    return false;
  }
  const int32_t first = s.while_index + 1;
  const int32_t wend_pc = st.pc;
  if (s.repeats == BodyShape::kUnknown) [[unlikely]] {
    const StmtNode* at = statement_at(wend_pc);
    const bool itself = at && at->kind == StmtKind::WEND && &at->as<WendStmt>() == &s;
    s.repeats = itself ? repeatable_body(first, wend_pc) : BodyShape::kNone;
  }
  if (s.repeats != BodyShape::kNone && unwatched()) {
    // A body the repetition runs: repeated here while the condition holds.
    while (!halted()) {
      if (!run_body(s.repeats, first, wend_pc)) return true;
      st.pc = wend_pc;
      if (!test_condition(s.head->condition.get(), s.head->test)) {
        st.loop_stack.pop();
        return false;
      }
    }
  }
  st.pc = first;
  return true;
}

// DO [WHILE cond | UNTIL cond]: tested before every pass (LOOP jumps back
// here).
bool exec_do(const DoStmt& s) {
  ExecState& st = exec_state();
  const bool same = resume_loop_entry(s.loop_index);
  if (!condition_holds(s.cond_kind, s.condition.get())) {
    if (halted()) return true;
    if (same) st.loop_stack.pop();
    st.pc = s.loop_index + 1;
    return true;
  }
  if (!same && !push_loop(false, s.loop_index)) return true;
  return false;
}

// LOOP [WHILE cond | UNTIL cond]: back to the DO, or out of the loop.
bool exec_loop(const LoopStmt& s) {
  ExecState& st = exec_state();
  if (condition_holds(s.cond_kind, s.condition.get())) {
    st.pc = s.do_index;
    return true;
  }
  st.loop_stack.pop();
  return false;
}

// BREAK [n] (also EXIT FOR/WHILE/DO): leaves n active loops of any kind and
// continues after the outermost one's closing statement.
bool exec_break(const ArgumentStmt& s) {
  int32_t level = 0;
  if (!checked_level(s, "BREAK", level)) return true;
  int32_t close_index = 0;
  for (int32_t i = 0; i < level; ++i) close_index = pop_loop_level();
  exec_state().pc = close_index + 1;
  return true;
}

// CONTINUE [n] (also CYCLE): leaves n - 1 loops, then goes to the closing
// statement of the next one, which steps or tests for its next pass.
bool exec_continue(const ArgumentStmt& s) {
  int32_t level = 0;
  if (!checked_level(s, "CONTINUE", level)) return true;
  for (int32_t i = 1; i < level; ++i) pop_loop_level();
  ExecState& st = exec_state();
  st.pc = st.loop_stack.back().close_index;
  return true;
}

}  // namespace tarvel
