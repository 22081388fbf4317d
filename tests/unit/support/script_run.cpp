/*
 * Takes a script text through lexing, parsing and execution, and can return what the run printed.
 * The run state is global: it is reset before parsing, and the setup hook runs after both, so what
 * it prepares is still there when the program starts.
 */
#include "script_run.h"

#include <gtest/gtest.h>

#include "exec/exec_statement.h"
#include "exec/runtime.h"
#include "lexer/lexer.h"
#include "parser/parser.h"
#include "platform/platform.h"

namespace tarvel::testing {

ParsedScript::ParsedScript() = default;

// The pointers are cleared only if they still refer to this script, so a script run later keeps
// its own.
ParsedScript::~ParsedScript() {
  if (exec_state().labels == &labels) exec_state().labels = nullptr;
  if (program && exec_state().program == program.get()) exec_state().program = nullptr;
}

void parse_and_run(ParsedScript& script, const std::string& text, const RunOptions& options) {
  const TokenList tokens = tokenize(text);
  if (options.reset) reset_run_state();
  script.labels = LabelTable{};
  script.program = parse_program(tokens, script.labels);
  EXPECT_EQ(syntax_error_count(), 0) << text;
  options.setup();
  exec_state().labels = &script.labels;
  run_program(*script.program);
}

std::string run_script_text(const std::string& text, const RunOptions& options) {
  ParsedScript script;
  platform::recording_console_start();
  parse_and_run(script, text, options);
  std::string printed = platform::recording_console_take();
  platform::recording_console_stop();
  return printed;
}

}  // namespace tarvel::testing
