#include "driver/run.h"

#include "base/notes.h"
#include "base/report.h"
#include "exec/exec_statement.h"

namespace tarvel {

// The run itself (colours, tokens, parse, syntax-error report, DATA, the
// main loop, release) is the executor's run_script_text; error messages
// are located through the map meanwhile, and the notes of the run are told
// at its end.
int run_script(const std::string& expanded_text, const SourceMap& map, bool batch) {
  set_diagnostic_source_map(&map);
  const int syntax_errors = run_script_text(expanded_text, batch);
  finish_notes();
  set_diagnostic_source_map(nullptr);
  return syntax_errors;
}

}  // namespace tarvel
