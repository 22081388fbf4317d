// INPUT lines: GNU Readline with line editing and history when both ends of
// the console are a terminal, otherwise a plain line from standard input
// that is echoed so the output reads like the screen.
#include <readline/history.h>
#include <readline/readline.h>

#include <cstdlib>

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

std::optional<std::string> read_plain_line() {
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

void echo_line(const std::string& line, bool keep_line) {
  console_write(line);
  if (!keep_line) console_newline();
}

// Keys typed ahead in key mode start the line being edited.
int stuff_typed_ahead_keys() {
  std::string& pending = internal::input_pending();
  for (char c : pending) rl_stuff_char(static_cast<unsigned char>(c));
  pending.clear();
  return 0;
}

std::optional<std::string> read_edited_line(bool keep_line) {
  static bool configured = false;
  if (!configured) {
    rl_readline_name = "tarvel";
    using_history();
    configured = true;
  }
  rl_bind_key('\t', rl_insert);  // a tab is text, not completion (the prompt binds it again)
  // The prompt (and whatever the line already shows) is on the screen;
  // Readline is told about it so that its redisplay keeps it.
  std::string shown = internal::terminal_line_so_far().value_or("");
  console_flush();
  bool was_key_mode = internal::leave_key_mode();
  rl_already_prompted = 1;
  rl_startup_hook = stuff_typed_ahead_keys;
  std::optional<std::string> line;
  if (internal::catching_interrupts()) {
    line = internal::read_line_interruptibly(shown).line;
  } else if (char* raw = readline(shown.c_str())) {
    line = raw;
    std::free(raw);
  }
  if (was_key_mode) internal::enter_key_mode();
  if (!line) return std::nullopt;
  if (!line->empty()) add_history(line->c_str());
  internal::note_typed_line(internal::display_columns(*line), keep_line);
  return line;
}

}  // namespace

std::optional<std::string> console_read_line(std::string_view prompt, bool keep_line) {
  console_write(prompt);
  if (internal::recording()) {
    std::optional<std::string> line = take_line(internal::recorded_input(), true);
    if (line) echo_line(*line, keep_line);
    return line;
  }
  if (keyboard_is_terminal() && console_is_terminal()) return read_edited_line(keep_line);
  console_flush();
  std::optional<std::string> line = read_plain_line();
  if (line) echo_line(*line, keep_line);
  return line;
}

}  // namespace tarvel::platform
