/*
 * Holds the one executor state of the process, returns it to its starting values, and turns errors
 * into a message plus a halt. The reporting layer gets its line numbers through a callback that
 * reads the current program and counter, so the order of reporting, halting and resetting decides
 * whether a message has a location.
 */
#include "exec/runtime.h"

#include <algorithm>

#include "ast/stmt.h"
#include "base/report.h"
#include "eval/result_pool.h"
#include "eval/variables.h"
#include "exec/channels.h"
#include "exec/procedures.h"

namespace tarvel {

ExecState the_exec_state;

namespace {

// The line of the statement about to run (or running), for the reporting
// layer's locations; 0 outside a run.
int32_t statement_line() {
  const ExecState& st = exec_state();
  // HALT_PC lies past every count, so once a halt is requested this gives 0.
  if (!st.program || st.pc < 0 || st.pc >= st.program->count()) return 0;
  const StmtNode* node = st.program->items[static_cast<size_t>(st.pc)].get();
  return node ? node->line : 0;
}

// Registered before main runs: every message of every run is located.
[[maybe_unused]] const bool kStatementLineRegistered = (set_statement_line_source(statement_line), true);

}  // namespace

void reset_run_state() {
  ExecState& st = exec_state();
  // From here on no statement line can be found; a caller that wants one must fetch it before the
  // reset.
  st.program = nullptr;
  st.labels = nullptr;
  st.pc = 0;
  st.halt_requested = false;
  st.body_exit = false;
  // Lowering top empties a stack without destroying its entries; old ones stay until overwritten.
  st.for_stack.top = -1;
  st.loop_stack.top = -1;
  st.gosub_stack.top = -1;
  st.select_stack.top = -1;
  st.call_depth = 0;
  st.loop_floor = 0;
  st.select_floor = 0;
  st.arrays.clear();
  st.dictionaries.clear();
  clear_variables();
  forget_procedure_slots();
  st.data_pool.clear();
  st.data_read_pos = 0;
  st.data_words.clear();
  st.steps = 0;
  close_all_channels();
  reset_result_pool();
}

int32_t loop_search_floor() {
  const ExecState& st = exec_state();
  if (st.gosub_stack.empty()) return st.loop_floor;
  // loop_top + 1 is the first entry pushed since the GOSUB. With loop_floor 3, a loop_top of 4
  // gives 5, while a loop_top of 0 leaves 3, so a body never reaches its callers' loops.
  return std::max(st.loop_floor, st.gosub_stack.entries[static_cast<size_t>(st.gosub_stack.top)].loop_top + 1);
}

int32_t select_search_floor() {
  const ExecState& st = exec_state();
  if (st.gosub_stack.empty()) return st.select_floor;
  return std::max(st.select_floor,
                  st.gosub_stack.entries[static_cast<size_t>(st.gosub_stack.top)].select_top + 1);
}

bool request_halt() {
  ExecState& st = exec_state();
  st.halt_requested = true;
  st.pc = HALT_PC;
  return true;
}

bool runtime_error(std::string_view text, std::string_view detail) {
  // Report before halting: request_halt moves pc, and the message would lose its line.
  report_error(text, detail);
  return request_halt();
}

bool runtime_error_at(int32_t line, std::string_view text, std::string_view detail) {
  report_error_at_line(line, text, detail);
  return request_halt();
}

bool runtime_warning(std::string_view text, std::string_view detail) {
  report_error(text, detail);
  return false;
}

}  // namespace tarvel
