#include "driver/run.h"

#include "driver/console_colours.h"
#include "platform/platform.h"

namespace tarvel {

bool batch_mode = false;

namespace {

// A run starts in light grey on black.
void start_in_default_colours() {
  current_fg = 7;
  current_bg = 0;
  platform::console_set_colours(7, 0);
}

// "Execution aborted due to  N syntax error(s)." in light red; the count
// has a blank before it, as every non-negative integer the language prints
// in messages.
void report_aborted_run(int syntax_errors) {
  set_foreground(12);
  platform::console_write("Execution aborted due to  " + std::to_string(syntax_errors) +
                          " syntax error(s).");
  platform::console_newline();
  set_foreground(7);
}

}  // namespace

int run_script(const std::string& expanded_text, const SourceMap& map, bool batch) {
  batch_mode = batch;
  start_in_default_colours();

  // The text becomes tokens and the tokens the main Program with its label,
  // TYPE, procedure and DATA tables; each syntax error is printed and
  // counted. This build has no statements yet: every Program is empty.
  (void)expanded_text;
  (void)map;
  int syntax_errors = 0;
  if (syntax_errors > 0) {
    report_aborted_run(syntax_errors);
    return syntax_errors;
  }

  // The DATA values are evaluated once and the main Program runs until it
  // ends or halts; the run's tables are released afterwards.
  return 0;
}

}  // namespace tarvel
