#include "exec/runtime.h"

#include "driver/diagnostics.h"
#include "eval/variables.h"
#include "exec/channels.h"
#include "exec/procedures.h"
#include "platform/platform.h"

namespace tarvel {

ExecState the_exec_state;

void reset_exec_state() {
  ExecState& st = exec_state();
  st.program = nullptr;
  st.labels = nullptr;
  st.pc = 0;
  st.halt_requested = false;
  st.for_stack.top = -1;
  st.loop_stack.top = -1;
  st.gosub_stack.top = -1;
  st.select_stack.top = -1;
  st.call_depth = 0;
  st.arrays.clear();
  st.dictionaries.clear();
  clear_variables();
  forget_procedure_slots();
  st.data_pool.clear();
  st.data_read_pos = 0;
  st.steps = 0;
  close_all_channels();
}

void request_halt() {
  ExecState& st = exec_state();
  st.halt_requested = true;
  st.pc = HALT_PC;
}

bool runtime_error(std::string_view text, std::string_view detail) {
  runtime_warning(text, detail);
  request_halt();
  return true;
}

bool runtime_warning(std::string_view text, std::string_view detail) {
  platform::console_write(text);
  if (!detail.empty()) platform::console_write(detail);
  end_error_line(text, detail);
  return false;
}

}  // namespace tarvel
