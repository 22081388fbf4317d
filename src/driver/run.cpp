#include "driver/run.h"

#include "exec/exec_statement.h"

namespace tarvel {

bool batch_mode = false;

// The run itself (colours, tokens, parse, syntax-error report, DATA, the
// main loop, release) is the executor's run_script_text.
int run_script(const std::string& expanded_text, const SourceMap& map, bool batch) {
  (void)map;
  return run_script_text(expanded_text, batch);
}

}  // namespace tarvel
