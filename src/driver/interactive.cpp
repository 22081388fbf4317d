// The interactive mode: the session's start, the prompt loop that gathers
// lines into entries (a block goes on until it is closed), and the run of
// each entry through the same parser and executor as a script.

#include "driver/interactive.h"

#include <string_view>

#include "base/notes.h"
#include "base/report.h"
#include "driver/entry_shape.h"
#include "driver/exit_status.h"
#include "driver/imports.h"
#include "exec/exec_statement.h"
#include "exec/runtime.h"
#include "platform/platform.h"

namespace tarvel {
namespace {

constexpr std::string_view kPrompt = "tarvel> ";
constexpr std::string_view kContinuationPrompt = "  ...> ";

constexpr std::string_view kWelcome[] = {
    "Tarvel v0.8.3 interactive mode. Type a statement or an expression;",
    ".help shows what the prompt can do, .quit or Ctrl+D leaves.",
};

void print_line(std::string_view text) {
  platform::console_write(text);
  platform::console_newline();
}

void print_in_red(std::string_view text) {
  platform::console_set_foreground(12);
  print_line(text);
  platform::console_set_colours(current_fg, current_bg);
}

// Where the history is kept: $XDG_STATE_HOME/tarvel/history, or
// ~/.local/state/tarvel/history; none without a home folder.
std::string history_file() {
  std::optional<std::string> base = platform::environment_variable("XDG_STATE_HOME");
  if (!base || base->empty() || base->front() != '/') {
    std::optional<std::string> home = platform::environment_variable("HOME");
    if (!home || home->empty()) return {};
    base = *home + "/.local/state";
  }
  const std::string folder = *base + "/tarvel";
  return platform::make_folders(folder) ? folder + "/history" : std::string();
}

void start_prompt() {
  platform::prompt_set_completions(completion_words);
  if (!platform::prompt_is_terminal()) return;
  const std::string history = history_file();
  if (!history.empty()) (void)platform::prompt_use_history_file(history);
  platform::console_set_foreground(11);
  for (std::string_view line : kWelcome) print_line(line);
  platform::console_set_colours(current_fg, current_bg);
}

// `tarvel -i script.tvs`: the script runs as the first entry.
void run_script_entry(Session& session, const std::string& path) {
  const std::string text = load_text_file(path);
  if (text.empty()) {
    print_session_error(read_failure_text(path) + ": " + path);
    return;
  }
  const ExpandedScript script = expand_script(path, text);
  run_session_entry(session, script.text, &script.map);
}

bool is_blank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

bool is_dot_command(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] == '.' && first + 1 < line.size() &&
         ((line[first + 1] >= 'a' && line[first + 1] <= 'z') ||
          (line[first + 1] >= 'A' && line[first + 1] <= 'Z'));
}

// Reads lines until an entry is complete and runs it; false at the end of
// input. A block still open there runs as it is, so that the parser tells
// what is missing.
bool read_and_run_entry(Session& session) {
  std::string entry;
  int lines = 0;
  bool more = true;
  for (;;) {
    const platform::PromptReply reply =
        platform::prompt_read(lines == 0 ? kPrompt : kContinuationPrompt);
    if (reply.kind == platform::PromptReply::ENDED) {
      if (lines == 0) return false;
      more = false;
      break;
    }
    if (reply.kind == platform::PromptReply::INTERRUPTED)
      return true;  // the lines so far are dropped
    if (lines == 0 && is_dot_command(reply.line)) return run_dot_command(session, reply.line), true;
    if (is_blank(reply.line)) {
      if (lines == 0) continue;
      return true;  // an empty line abandons an unfinished block
    }
    entry += reply.line;
    entry += '\n';
    ++lines;
    if (open_blocks(entry) == 0) break;
  }
  if (lines == 1 && is_bare_expression(entry)) entry = "PRINT " + entry;
  run_session_entry(session, entry, nullptr);
  return more;
}

}  // namespace

void print_session_error(const std::string& text) {
  note_error_reported();
  print_in_red(text);
}

// A Ctrl+C pressed after Enter, before the entry got going, stops it: the
// prompt forgets older ones before it reads.
void run_session_entry(Session& session, const std::string& text, const SourceMap* map) {
  set_diagnostic_source_map(map);
  const int syntax_errors = run_entry_text(text);
  finish_notes();  // each entry's notes at its end
  set_diagnostic_source_map(nullptr);
  if (platform::interrupt_take()) {
    if (platform::console_column() != 0) platform::console_newline();
    print_in_red("Stopped by Ctrl+C");  // what the user asked for, not an error
  }
  // On a terminal the prompt starts on a line of its own.
  if (platform::prompt_is_terminal() && platform::console_column() != 0)
    platform::console_newline();
  if (syntax_errors == 0 && !halted()) session.kept.push_back(text);
}

int run_interactive(const std::string& script_path, bool batch) {
  const int64_t errors_before = reported_error_count();
  Session session;
  session.batch = batch;
  interrupt_watch = true;
  platform::interrupt_catch(true);
  start_session(batch);
  start_prompt();
  if (!script_path.empty()) run_script_entry(session, script_path);
  while (!session.ended && read_and_run_entry(session)) {
  }
  platform::interrupt_catch(false);
  interrupt_watch = false;
  reset_run_state();  // closes the files the entries left open
  platform::console_flush();
  // As after a run, so that a scripted session that went wrong is told.
  return reported_error_count() > errors_before ? kExitErrorsReported : kExitNormal;
}

}  // namespace tarvel
