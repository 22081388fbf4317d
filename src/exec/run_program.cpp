// The run of a script and the main loop over a Program.
#include <memory>
#include <new>

#include "base/messages.h"
#include "base/report.h"
#include "eval/evaluator.h"
#include "eval/math_lib.h"
#include "exec/exec_statement.h"
#include "exec/procedures.h"
#include "exec/runtime.h"
#include "parser/parse_tables.h"
#include "parser/parser.h"
#include "platform/platform.h"
#include "text/number_text.h"

namespace tarvel {

bool batch_mode = false;
int64_t step_limit = 0;
bool interrupt_watch = false;

namespace {

// "Execution aborted due to  N syntax error(s)." in light red.
void report_aborted_run(int32_t syntax_errors) {
  set_foreground(12);
  platform::console_write("Execution aborted due to ");
  platform::console_write(spaced_integer_text(syntax_errors));
  platform::console_write(" syntax error(s).");
  platform::console_newline();
  set_foreground(7);
}

// Every DATA expression is evaluated once, in program order, into the DATA
// pool (after the values of earlier entries of a session); the expressions
// are released afterwards.
void evaluate_data() {
  ExecState& st = exec_state();
  DataExprList& exprs = data_expr_list();
  st.data_pool.reserve(exprs.size());
  for (const ExprPtr& e : exprs) {
    if (expression_variable(e.get()) >= 0) st.data_words.emplace(st.data_pool.size(), e->name);
    st.data_pool.push_back(*evaluate(e.get()));
  }
  exprs.clear();
}

// The loop itself; only a procedure body (in_body) can see body_exit set.
template <bool in_body>
[[gnu::always_inline]] inline void run_loop() {
  ExecState& st = exec_state();
  Program& program = *st.program;
  const int32_t count = program.count();
  const StmtPtr* const items = program.items.data();
  // A step limit, tracing and Ctrl+C are looked at only when one of them
  // applies.
  const bool watched = step_limit != 0 || trace_statements || interrupt_watch;
  if (st.halt_requested) return;
  for (;;) {
    const int32_t pc = st.pc;
    if (pc < 0 || pc >= count) return;
    if (watched) {
      if ((step_limit != 0 && ++st.steps > step_limit) ||
          (interrupt_watch && platform::interrupt_pending())) {
        request_halt();
        return;
      }
    }
    StmtNode* node = items[pc].get();
    if (!node) {
      st.pc = pc + 1;
      continue;
    }
    if (watched && trace_statements) [[unlikely]] trace_statement(node->line);
    const bool jumped = exec_statement(*node);
    if (st.halt_requested || (in_body && st.body_exit)) [[unlikely]] {
      if (st.halt_requested) st.pc = HALT_PC;
      return;
    }
    if (jumped) continue;
    // A statement that moved the counter without reporting a jump goes on
    // after where it moved it.
    st.pc = st.pc == pc ? node->next : fall_through_index(program, st.pc + 1);
  }
}

}  // namespace

void run_procedure_body() { run_loop<true>(); }

void run_program(Program& program) {
  ExecState& st = exec_state();
  st.program = &program;
  st.pc = 0;
  st.for_stack.top = -1;
  st.loop_stack.top = -1;
  st.gosub_stack.top = -1;
  st.body_exit = false;
  run_loop<false>();
}

namespace {

// What every run starts with: white on black and a fresh random seed.
void start_colours_and_seed(bool batch) {
  batch_mode = batch;
  current_fg = 7;
  current_bg = 0;
  platform::console_set_colours(7, 0);
  math_seed(platform::clock_seconds());
}

// An allocation that the size checks did not foresee may fail while the
// script runs (a text doubled until memory runs out): the run ends with
// "Out of memory", located at the statement that was running. The arrays,
// variables and dictionaries are released first, so that the message
// itself has memory to work with.
void run_guarded(Program& program) {
  try {
    evaluate_data();
    run_program(program);
  } catch (const std::bad_alloc&) {
    const int32_t line = current_statement_line();
    data_expr_list().clear();
    reset_run_state();
    runtime_error_at(line, msg::kOutOfMemory);
  }
}

// The run proper: colours, tokens, parse, syntax-error report, DATA, the
// main loop and the release of the run's tables.
int run_unguarded(const std::string& text, bool batch) {
  start_colours_and_seed(batch);
  reset_run_state();
  LabelTable labels;
  std::unique_ptr<Program> program = parse_program(std::string_view(text), labels);
  const int32_t syntax_errors = syntax_error_count();
  if (syntax_errors != 0) {
    data_expr_list().clear();
    report_aborted_run(syntax_errors);
  } else {
    exec_state().labels = &labels;
    run_guarded(*program);
  }
  program.reset();
  reset_run_state();
  return syntax_errors;
}

}  // namespace

// An allocation may also fail outside the run proper (tokens, parsing): the
// run then ends with "Out of memory" as well, without a location. The
// tokens and statements are gone by then (unwinding released them); the
// arrays and variables are released before the message is printed.
int run_script_text(const std::string& text, bool batch) {
  try {
    return run_unguarded(text, batch);
  } catch (const std::bad_alloc&) {
    data_expr_list().clear();
    reset_run_state();
    runtime_error(msg::kOutOfMemory);
  }
  reset_run_state();
  return 0;
}

void start_session(bool batch) {
  start_colours_and_seed(batch);
  reset_run_state();
  reset_parse_tables();
  data_label_table().clear();
  set_syntax_error_count(0);
}

namespace {

// An entry: its own program and labels; the definitions, variables,
// arrays, files and DATA of the session stay. A later SUB, FUNCTION or TYPE
// of a name defined before replaces the earlier one.
int run_entry_unguarded(const std::string& text) {
  ExecState& st = exec_state();
  const int32_t first_proc = proc_table().count();
  const int32_t first_type = type_table().count();
  LabelTable labels;
  std::unique_ptr<Program> program =
      parse_entry(std::string_view(text), labels, static_cast<int32_t>(st.data_pool.size()));
  const int32_t syntax_errors = syntax_error_count();
  if (syntax_errors != 0) {
    data_expr_list().clear();
    report_aborted_run(syntax_errors);
    return syntax_errors;
  }
  proc_table().replace_redefined(first_proc);
  type_table().replace_redefined(first_type);
  forget_procedure_slots();
  st.halt_requested = false;
  st.select_stack.top = -1;
  st.labels = &labels;
  evaluate_data();
  run_program(*program);
  st.program = nullptr;
  st.labels = nullptr;
  st.pc = 0;
  return 0;
}

}  // namespace

int run_entry_text(const std::string& text) {
  try {
    return run_entry_unguarded(text);
  } catch (const std::bad_alloc&) {
    // The entry's program is gone: nothing may read it for a location.
    exec_state().program = nullptr;
    data_expr_list().clear();
    runtime_error(msg::kOutOfMemory);
  }
  exec_state().program = nullptr;
  exec_state().labels = nullptr;
  return 0;
}

}  // namespace tarvel
