// Line editing on a terminal in the WebAssembly build, which has no GNU
// Readline (it takes the place of prompt.cpp there). The line is read as the
// terminal's own line discipline edits and echoes it; there is no history
// and no Tab completion.

#include "platform/internal.h"
#include "platform/platform.h"

namespace tarvel::platform {

std::optional<std::string> internal::read_edited_line(bool keep_line) {
  console_flush();
  std::optional<std::string> line = internal::read_input_line();
  // The terminal echoed the line and its end: the cursor is on the next line.
  if (line) internal::note_typed_line(internal::display_columns(*line), false);
  (void)keep_line;
  return line;
}

PromptReply internal::read_edited_prompt(std::string_view prompt) {
  internal::write_raw(prompt);
  console_flush();
  PromptReply reply;
  (void)interrupt_take();
  std::optional<std::string> line = internal::read_input_line();
  if (interrupt_take()) {
    reply.kind = PromptReply::INTERRUPTED;
  } else if (line) {
    reply.kind = PromptReply::LINE;
    reply.line = std::move(*line);
  }
  internal::note_typed_line(0, false);
  return reply;
}

void prompt_set_completions(std::vector<std::string> (*)()) {}

bool prompt_use_history_file(const std::string&) { return false; }

}  // namespace tarvel::platform
