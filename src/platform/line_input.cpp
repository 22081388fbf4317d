// INPUT lines and prompt lines: edited on a terminal (prompt.cpp),
// otherwise plain lines from standard input; an INPUT line is echoed so that
// the output reads like the screen.

#include "platform/internal.h"
#include "platform/platform.h"

namespace tarvel::platform {
namespace {

// The first line of bytes, without its line end (LF, or CR LF). At the end
// of input the rest counts as a line when it is not empty. The first
// `searched` bytes are known to hold no line end.
std::optional<std::string> take_line(std::string& bytes, bool at_end, size_t searched = 0) {
  size_t end = bytes.find('\n', searched);
  if (end == std::string::npos) {
    if (!at_end || bytes.empty()) return std::nullopt;
    end = bytes.size();
  }
  std::string line = bytes.substr(0, end);
  bytes.erase(0, end < bytes.size() ? end + 1 : end);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

std::optional<std::string> internal::read_input_line() {
  std::string& pending = internal::input_pending();
  bool was_key_mode = internal::leave_key_mode();  // a terminal edits the line itself
  std::optional<std::string> line;
  // Each byte is looked at once, however many reads a long line takes.
  size_t searched = 0;
  for (;;) {
    line = take_line(pending, false, searched);
    if (line || interrupt_pending()) break;
    searched = pending.size();
    if (!internal::input_fill(-1)) {
      line = take_line(pending, true);
      break;
    }
  }
  if (was_key_mode) internal::enter_key_mode();
  return line;
}

namespace {

void echo_line(const std::string& line, bool keep_line) {
  console_write(line);
  if (!keep_line) console_newline();
}

}  // namespace

std::optional<std::string> console_read_line(std::string_view prompt, bool keep_line) {
  console_write(prompt);
  if (internal::recording()) {
    std::optional<std::string> line = take_line(internal::recorded_input(), true);
    if (line) echo_line(*line, keep_line);
    return line;
  }
  if (keyboard_is_terminal() && console_is_terminal()) return internal::read_edited_line(keep_line);
  console_flush();
  std::optional<std::string> line = internal::read_input_line();
  if (line) echo_line(*line, keep_line);
  return line;
}

namespace {

// A line of standard input; nothing is shown.
PromptReply read_plain() {
  std::string& pending = internal::input_pending();
  PromptReply reply;
  for (;;) {
    const size_t end = pending.find('\n');
    if (end != std::string::npos) {
      reply.kind = PromptReply::LINE;
      reply.line = pending.substr(0, end);
      pending.erase(0, end + 1);
      break;
    }
    // Ctrl+C from the terminal while waiting for piped lines: nothing to drop.
    (void)interrupt_take();
    if (!internal::input_fill(-1)) {
      if (pending.empty()) return reply;  // ENDED
      reply.kind = PromptReply::LINE;
      reply.line = std::move(pending);
      pending.clear();
      break;
    }
  }
  if (!reply.line.empty() && reply.line.back() == '\r') reply.line.pop_back();
  return reply;
}

}  // namespace

bool prompt_is_terminal() { return keyboard_is_terminal() && console_is_terminal(); }

PromptReply prompt_read(std::string_view prompt) {
  if (prompt_is_terminal()) return internal::read_edited_prompt(prompt);
  console_flush();
  return read_plain();
}

}  // namespace tarvel::platform
