// Line editing on a terminal with GNU Readline: INPUT lines, and the
// interactive prompt through Readline's callback interface, so that Ctrl+C
// can drop the line being typed, with history kept in a file and Tab
// completion.
#include <poll.h>
#include <readline/history.h>
#include <readline/readline.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/internal.h"
#include "platform/platform.h"

namespace tarvel::platform {
namespace {

struct EditedLine {
  std::optional<std::string> line;  // nullopt: end of input, or Ctrl+C
  bool interrupted = false;         // Ctrl+C ended the wait (left pending)
};

// Lines kept in the history file; older ones are dropped at the start.
constexpr int kHistoryLines = 1000;
// Characters that end the word Tab completes ("$" and "." belong to names).
constexpr char kWordBreaks[] = " \t\n\"'`@><=;|&{}(),:+-*/\\^#";

std::vector<std::string> (*completion_source)() = nullptr;
std::string history_path;  // empty: no history file

// The line Readline handed over, and whether it has.
bool line_finished = false;
char* finished_line = nullptr;

void on_line(char* line) {
  line_finished = true;
  finished_line = line;
  rl_callback_handler_remove();
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(text[i]) != lower(prefix[i])) return false;
  }
  return true;
}

// A lower-case word typed in capitals is completed in capitals.
std::string in_typed_case(std::string word, std::string_view typed) {
  bool capitals = false;
  for (char c : typed) {
    if (c >= 'a' && c <= 'z') return word;
    if (c >= 'A' && c <= 'Z') capitals = true;
  }
  if (!capitals) return word;
  for (char& c : word) {
    if (c >= 'A' && c <= 'Z') return word;  // a name written with capitals stays as written
  }
  for (char& c : word) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return word;
}

char* next_completion(const char* typed, int state) {
  static std::vector<std::string> matches;
  static size_t next = 0;
  if (state == 0) {
    matches.clear();
    next = 0;
    if (completion_source != nullptr) {
      for (const std::string& word : completion_source()) {
        if (starts_with_ignoring_case(word, typed)) matches.push_back(in_typed_case(word, typed));
      }
    }
  }
  if (next >= matches.size()) return nullptr;
  const std::string& word = matches[next++];
  char* copy = static_cast<char*>(std::malloc(word.size() + 1));
  if (copy != nullptr) word.copy(copy, word.size()), copy[word.size()] = '\0';
  return copy;
}

char** complete(const char* typed, int, int) {
  rl_attempted_completion_over = 1;  // never file names
  return rl_completion_matches(typed, next_completion);
}

void configure() {
  static bool configured = false;
  if (configured) return;
  configured = true;
  rl_readline_name = "tarvel";
  rl_catch_signals = 0;  // Ctrl+C reaches the process's own handler
  rl_catch_sigwinch = 0;
  rl_basic_word_break_characters = kWordBreaks;
  rl_completer_word_break_characters = kWordBreaks;
  rl_attempted_completion_function = complete;
  using_history();
}

// Hands the keys to Readline until it has a line or, while interrupts are
// caught, Ctrl+C is pressed (poll is never restarted after a signal).
EditedLine read_until_line_or_interrupt(const std::string& prompt) {
  line_finished = false;
  finished_line = nullptr;
  rl_callback_handler_install(prompt.c_str(), on_line);
  EditedLine result;
  while (!line_finished) {
    struct pollfd request {
      STDIN_FILENO, POLLIN, 0
    };
    const int ready = internal::wait_unless_interrupted(&request, 1, -1);
    if (interrupt_pending()) {
      rl_free_line_state();
      rl_callback_sigcleanup();
      rl_callback_handler_remove();
      internal::write_raw("^C\n");
      internal::note_typed_line(0, false);
      result.interrupted = true;
      return result;
    }
    if (ready < 0 && errno == EINTR) {
      rl_resize_terminal();  // perhaps the window changed
      continue;
    }
    if (ready < 0) {
      rl_callback_handler_remove();
      return result;
    }
    rl_callback_read_char();
  }
  if (finished_line != nullptr) {
    result.line = finished_line;
    std::free(finished_line);
  }
  return result;
}

PromptReply read_with_readline(std::string_view prompt) {
  configure();
  console_flush();
  const bool was_key_mode = internal::leave_key_mode();
  rl_bind_key('\t', rl_complete);
  rl_already_prompted = 0;
  rl_startup_hook = nullptr;
  (void)interrupt_take();
  const EditedLine edited = read_until_line_or_interrupt(std::string(prompt));
  PromptReply reply;
  if (edited.interrupted) {
    (void)interrupt_take();
    reply.kind = PromptReply::INTERRUPTED;
  } else if (!edited.line) {
    internal::write_raw("\n");  // Ctrl+D: the shell's prompt starts on a line of its own
  } else {
    reply.kind = PromptReply::LINE;
    reply.line = *edited.line;
    if (!reply.line.empty()) {
      add_history(reply.line.c_str());
      if (!history_path.empty()) append_history(1, history_path.c_str());
    }
  }
  internal::note_typed_line(0, false);
  console_flush();
  if (was_key_mode) internal::enter_key_mode();
  return reply;
}

// Reads a line with Readline's callback interface, so that Ctrl+C ends the
// wait while interrupts are caught (the line is then dropped and ended on
// the screen). The caller sets up Readline's prompt options and history.
EditedLine read_line_interruptibly(const std::string& prompt) {
  configure();
  return read_until_line_or_interrupt(prompt);
}

// Keys typed ahead in key mode start the line being edited.
int stuff_typed_ahead_keys() {
  std::string& pending = internal::input_pending();
  for (char c : pending) rl_stuff_char(static_cast<unsigned char>(c));
  pending.clear();
  return 0;
}

}  // namespace

std::optional<std::string> internal::read_edited_line(bool keep_line) {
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
    line = read_line_interruptibly(shown).line;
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

PromptReply internal::read_edited_prompt(std::string_view prompt) { return read_with_readline(prompt); }

void prompt_set_completions(std::vector<std::string> (*candidates)()) {
  completion_source = candidates;
}

bool prompt_use_history_file(const std::string& path) {
  configure();
  history_path.clear();
  if (read_history(path.c_str()) != 0) {
    if (write_history(path.c_str()) != 0) return false;  // cannot be made
  }
  history_truncate_file(path.c_str(), kHistoryLines);
  history_path = path;
  return true;
}

}  // namespace tarvel::platform
