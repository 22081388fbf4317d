// Statements that move the program counter without looping: GOTO, the IF
// family, the single-line branch BLOCK, GOSUB/RETURN, SELECT CASE, END and
// STOP.
#include <algorithm>
#include <string_view>
#include <utility>

#include "base/messages.h"
#include "base/report.h"
#include "eval/evaluator.h"
#include "eval/operator_rules.h"
#include "exec/exec_statement.h"
#include "exec/runtime.h"
#include "platform/platform.h"
#include "text/number_text.h"

namespace tarvel {

namespace {

// Label jump: pc = the labelled statement of the current Program. An
// unknown label is only a warning; execution goes on with the next
// statement. The index found is kept in the node (`cache`), so each jump
// looks its label up once.
bool label_jump(const std::string& label, int32_t& cache) {
  ExecState& st = exec_state();
  if (cache < 0 && st.labels) {
    if (const auto target = st.labels->find(label)) cache = *target;
  }
  if (cache < 0) return runtime_warning("Unknown label: ", label);
  st.pc = cache;
  return true;
}

// Runs the optional ELSE part of a single-line IF.
bool run_else_part(IfStmt& s) { return s.else_part ? exec_statement(*s.else_part) : false; }

// Byte-wise text comparison: negative, zero or positive.
int compare_texts(const std::string& a, const std::string& b) { return a.compare(b); }

// Number comparison as -1, 0, 1 (an unordered NaN counts as neither
// greater nor greater-or-equal, so it satisfies "<" and "<=" like the
// negated tests the language uses).
int compare_numbers(double s, double v) {
  if (s > v) return 1;
  if (s >= v) return 0;
  return -1;
}

// CASE value | lo TO hi | IS op value, tested against selector S.
bool case_item_matches(const CaseItem& item, const Value& s) {
  switch (item.item_kind) {
    case CaseItemKind::VALUE: {
      const Value& v = *evaluate(item.expr1.get());
      if (s.is_number != v.is_number) return false;
      return s.is_number ? s.number == v.number : s.text == v.text;
    }
    case CaseItemKind::RANGE: {
      const Value& lo = *evaluate(item.expr1.get());
      const Value& hi = *evaluate(item.expr2.get());
      if (s.is_number != lo.is_number || s.is_number != hi.is_number) return false;
      if (s.is_number) return s.number >= lo.number && !(s.number > hi.number);
      return compare_texts(s.text, lo.text) >= 0 && compare_texts(s.text, hi.text) <= 0;
    }
    case CaseItemKind::IS: {
      const Value& v = *evaluate(item.expr1.get());
      if (s.is_number != v.is_number) return false;
      const int cmp = s.is_number ? compare_numbers(s.number, v.number) : compare_texts(s.text, v.text);
      return order_holds(item.op, cmp);
    }
  }
  return false;
}

// A halt requested while the condition was evaluated (or before, in the
// branch of an enclosing IF that is completing) does not cut the IF short:
// the branch it takes runs, statement by statement, until one jumps or
// halts, and then the run ends. Every statement reports jumped once the halt
// stands, so a jump is told by the program counter leaving `at`, which also
// keeps the location of messages on the IF's line.
bool complete_after_halt(IfStmt& s, bool truth, int32_t at) {
  StmtNode* branch = truth ? s.then_block.get() : s.else_part.get();
  ExecState& st = exec_state();
  if (branch && branch->kind == StmtKind::BLOCK) {
    for (StmtPtr& stmt : branch->as<BlockStmt>().stmts) {
      if (!stmt) continue;
      st.pc = at;
      exec_statement(*stmt);
      if (st.pc != at) break;
    }
  }
  st.pc = HALT_PC;
  return true;
}

}  // namespace

// GOTO label
bool exec_goto(const JumpStmt& s) { return label_jump(s.label, s.target); }

// IF cond THEN stmts [ELSE stmts] | IF cond THEN label [ELSE ...] |
// IF cond THEN (block form, continued by ELSEIF/ELSE/END IF).
bool exec_if(IfStmt& s) {
  const int32_t at = exec_state().pc;
  const bool truth = test_condition(s.condition.get(), s.test);
  if (halted()) [[unlikely]] return complete_after_halt(s, truth, at);
  if (s.then_block) return truth ? exec_statement(*s.then_block) : run_else_part(s);
  if (!s.then_label.empty()) return truth ? label_jump(s.then_label, s.then_target) : run_else_part(s);
  if (truth || s.next_branch < 0) return false;
  exec_state().pc = s.next_branch;
  return true;
}

namespace {

// exec_if for the single-line form IF cond THEN stmts [ELSE stmts].
bool exec_line_if(StmtNode& node) {
  IfStmt& s = node.known_as<IfStmt>();
  const int32_t at = exec_state().pc;
  const bool truth = test_condition(s.condition.get(), s.test);
  if (halted()) [[unlikely]] return complete_after_halt(s, truth, at);
  StmtNode* const branch = truth ? s.then_block.get() : s.else_part.get();
  return branch ? exec_statement(*branch) : false;
}

// exec_if for the block form IF cond THEN (its ELSEIF, ELSE or END IF
// follows).
bool exec_block_if(StmtNode& node) {
  IfStmt& s = node.known_as<IfStmt>();
  const int32_t at = exec_state().pc;
  const bool truth = test_condition(s.condition.get(), s.test);
  if (halted()) [[unlikely]] return complete_after_halt(s, truth, at);
  if (truth || s.next_branch < 0) return false;
  exec_state().pc = s.next_branch;
  return true;
}

}  // namespace

StmtExecutor if_executor_of_form(const IfStmt& s) {
  if (s.then_block) return &exec_line_if;
  return s.is_block() ? &exec_block_if : nullptr;
}

// ELSEIF cond THEN, reached by a jump from a false condition above it
// (falling into it from a finished branch is handled by the run loop).
bool exec_elseif(const ElseIfStmt& s) {
  if (test_condition(s.condition.get(), s.test) || s.next_branch < 0) return false;
  exec_state().pc = s.next_branch;
  return true;
}

// The statements of one single-line IF branch, until one jumps or halts.
bool exec_block(BlockStmt& s) {
  for (StmtPtr& stmt : s.stmts) {
    if (!stmt) continue;
    if (exec_statement(*stmt) || halted()) return true;
  }
  return false;
}

// GOSUB label: remembers where to come back and which loops were active.
bool exec_gosub(const JumpStmt& s) {
  ExecState& st = exec_state();
  if (st.gosub_stack.full())
    return runtime_error("Runtime error: GOSUB nesting too deep (max 256)");
  GosubEntry& e = st.gosub_stack.push();
  e.return_pc = st.pc + 1;
  e.for_top = st.for_stack.top;
  e.loop_top = st.loop_stack.top;
  e.select_top = st.select_stack.top;
  return label_jump(s.label, s.target);
}

// RETURN (main program): back to the statement after the last GOSUB,
// dropping the loops and SELECT blocks the subroutine entered.
bool exec_gosub_return() {
  ExecState& st = exec_state();
  if (st.gosub_stack.empty()) return runtime_error("RETURN without GOSUB");
  const GosubEntry e = st.gosub_stack.back();
  st.gosub_stack.pop();
  st.for_stack.top = e.for_top;
  st.loop_stack.top = e.loop_top;
  st.select_stack.top = std::min(st.select_stack.top, e.select_top);
  st.pc = e.return_pc;
  return true;
}

// END
bool exec_end() { return request_halt(); }

// STOP: reports where the run stopped, in light red, and ends the run
// normally; standard error tells FILE:LINE as for an error.
bool exec_stop() {
  platform::console_set_foreground(12);
  platform::console_write("Break (STOP) at statement ");
  platform::console_write(spaced_integer_text(exec_state().pc));
  end_note_line("stopped here");
  platform::console_set_foreground(7);
  return request_halt();
}

namespace {

// A SELECT met again while an earlier pass through it is still on the
// stack was left by a jump (GOTO, CONTINUE, BREAK): that entry and those
// pushed after it are dropped, so a SELECT inside a loop never fills the
// stack.
void drop_abandoned_select(int32_t select_pc) {
  ExecState& st = exec_state();
  const int32_t floor = select_search_floor();
  for (int32_t i = st.select_stack.top; i >= floor; --i) {
    if (st.select_stack.entries[static_cast<size_t>(i)].select_pc == select_pc) {
      st.select_stack.top = i - 1;
      return;
    }
  }
}

}  // namespace

// SELECT CASE selector: keeps a copy of the selector and goes to the first
// CASE.
bool exec_select(const SelectStmt& s) {
  ExecState& st = exec_state();
  drop_abandoned_select(st.pc);
  const Value& v = *evaluate(s.selector.get());
  if (st.select_stack.full())
    return runtime_error("Runtime error: SELECT CASE nesting too deep (max 64)");
  SelectEntry& e = st.select_stack.push();
  e.value = v;
  e.matched = false;
  e.select_pc = st.pc;
  st.pc = s.first_case;
  return true;
}

// CASE items | CASE ELSE: enters its branch on the first matching item;
// reached from the end of a matched branch, leaves the SELECT.
bool exec_case(const CaseStmt& s) {
  ExecState& st = exec_state();
  if (st.select_stack.empty()) return runtime_error(msg::kCaseWithoutSelect);
  const int32_t level = st.select_stack.top;
  if (st.select_stack.entries[level].matched) {
    st.pc = s.end_select;
    return true;
  }
  bool match = s.is_else;
  for (const CaseItem& item : s.items) {
    if (match) break;
    match = case_item_matches(item, st.select_stack.entries[level].value);
  }
  if (!match) {
    st.pc = s.next_case;
    return true;
  }
  st.select_stack.entries[level].matched = true;
  return false;
}

// END SELECT
bool exec_end_select() {
  exec_state().select_stack.pop();
  return false;
}

}  // namespace tarvel
