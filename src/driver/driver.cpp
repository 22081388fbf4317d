#include "driver/driver.h"

#include <string_view>

#include "driver/remarks.h"
#include "driver/check.h"
#include "driver/console_colours.h"
#include "driver/diagnostics.h"
#include "driver/imports.h"
#include "driver/interactive.h"
#include "driver/run.h"
#include "platform/platform.h"

namespace tarvel {
namespace {

// Pause before the final key wait, so that a key still held from the run
// is not taken as the answer.
constexpr int kFinalWaitDelayMs = 150;
// Keys dropped at most before the final wait: a terminal holds a few, and
// a never-ending pipe must not hold the process.
constexpr int kMaxDroppedKeys = 4096;

void print_line(std::string_view text) {
  platform::console_write(text);
  platform::console_newline();
}

std::string_view trim_blanks(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool equals_ignoring_case(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

// The options, compared in lower case, and the switch each one sets.
struct OptionRow {
  std::string_view name;
  bool CommandLine::*flag;
};
constexpr OptionRow kOptions[] = {
    {"--batch", &CommandLine::batch_mode},  {"-b", &CommandLine::batch_mode},
    {"--check", &CommandLine::check_only},  {"--trace", &CommandLine::trace},
    {"--quiet", &CommandLine::quiet},       {"-q", &CommandLine::quiet},
    {"--help", &CommandLine::show_help},    {"-h", &CommandLine::show_help},
    {"--version", &CommandLine::show_version},
    {"-i", &CommandLine::interactive},      {"--interactive", &CommandLine::interactive},
};

// What --help shows after the usage lines.
constexpr std::string_view kOptionHelp[] = {
    "",
    "Options:",
    "  -b, --batch   run unattended: no banner, no waits, INPUT gets \"1\" or \"test\"",
    "  --check       check the script without running it: syntax errors, and",
    "                warnings about common traps on standard error; the exit",
    "                status is 1 when there are syntax errors",
    "  --trace       run, writing each statement's FILE:LINE to standard error",
    "  -q, --quiet   no warnings and no notes (notes explain surprises found",
    "                while running, such as a division by zero giving 0)",
    "  -i, --interactive",
    "                a prompt where each line runs at once and what it defines",
    "                stays (after running the script, when one is given)",
    "  -h, --help    show this help",
    "  --version     show the version",
    "",
    "Errors are also told on standard error as FILE:LINE: MESSAGE.",
    "Examples and a guide to the language: examples/ and docs/language.md.",
};

bool set_option(CommandLine& command_line, std::string_view arg) {
  for (const OptionRow& row : kOptions) {
    if (equals_ignoring_case(arg, row.name)) {
      command_line.*row.flag = true;
      return true;
    }
  }
  return false;
}

// The usage lines, in light cyan; the current colours stay as they are.
void print_usage() {
  platform::console_set_foreground(11);
  print_line("Usage: Tarvel [--batch] <script>");
  print_line("Where <script> is a relative path to a .tvs script to run.");
}

// Told on standard error after the usage lines of a bare `tarvel`.
void mention_interactive_mode() {
  platform::error_write("tarvel -i starts the interactive mode\n");
}

void print_help() {
  print_usage();
  platform::console_set_foreground(current_fg);
  for (std::string_view line : kOptionHelp) print_line(line);
}

void print_version() { print_line("Tarvel v0.8.3"); }

void print_banner(const std::string& script_path) {
  set_foreground(11);
  print_line("Tarvel v0.8.3");
  print_line("Small. Simple. Educational.");
  set_foreground(3);
  platform::console_newline();
  print_line("Loading \"" + script_path + "\"...");
  platform::console_newline();
  set_foreground(7);
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
  CommandLine result;
  result.has_arguments = !args.empty();
  for (const std::string& raw : args) {
    if (raw.empty()) break;
    std::string_view arg = trim_blanks(raw);
    if (set_option(result, arg)) continue;
    if (!arg.empty() && arg.front() != '-' && result.script_path.empty()) {
      result.script_path = std::string(arg);
    }
  }
  return result;
}

int run_driver(const CommandLine& command_line) {
  if (command_line.show_help) {
    print_help();
    return 0;
  }
  if (command_line.show_version) {
    print_version();
    return 0;
  }
  remarks_off = command_line.quiet;
  if (command_line.interactive && !command_line.check_only) {
    return run_interactive(command_line.script_path, command_line.batch_mode);
  }
  batch_mode = command_line.batch_mode || command_line.check_only;
  const std::string& path = command_line.script_path;
  if (path.empty()) {
    print_usage();
    if (!command_line.has_arguments) mention_interactive_mode();
    return 0;
  }
  std::string text = load_text_file(path);
  if (text.empty()) {
    set_foreground(12);
    print_line("Could not read file: " + path);
    return command_line.check_only ? 1 : 0;
  }
  if (!batch_mode) print_banner(path);
  ExpandedScript script = expand_script(path, text);
  if (command_line.check_only) return check_script(script) > 0 ? 1 : 0;
  trace_statements = command_line.trace;
  int syntax_errors = run_script(script.text, script.map, batch_mode);
  trace_statements = false;
  if (batch_mode) return 0;
  if (syntax_errors == 0) {
    set_foreground(10);
    platform::console_newline();
    print_line("Execution complete.");
  }
  set_foreground(7);
  return 0;
}

void final_key_wait() {
  platform::sleep_ms(kFinalWaitDelayMs);
  for (int dropped = 0; dropped < kMaxDroppedKeys; ++dropped) {
    if (platform::keyboard_poll().empty()) break;
  }
  if (platform::keyboard_is_terminal()) platform::keyboard_wait();
}

int driver_main(int argc, char** argv) {
  platform::init();
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandLine command_line = parse_command_line(args);
  const int exit_code = run_driver(command_line);
  const bool unattended = command_line.batch_mode || command_line.check_only ||
                          command_line.show_help || command_line.show_version ||
                          command_line.interactive;
  if (command_line.has_arguments && !unattended) final_key_wait();
  platform::console_flush();
  return exit_code;
}

}  // namespace tarvel
