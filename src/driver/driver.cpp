#include "driver/driver.h"

#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/messages.h"
#include "base/remarks.h"
#include "base/report.h"
#include "driver/check.h"
#include "driver/exit_status.h"
#include "driver/imports.h"
#include "driver/interactive.h"
#include "driver/run.h"
#include "exec/console_colours.h"
#include "exec/runtime.h"
#include "exec/write_errors.h"
#include "platform/channel_files.h"
#include "platform/platform.h"

namespace tarvel {
namespace {

// Pause before the final key wait, so that a key still held from the run
// is not taken as the answer.
constexpr int kFinalWaitDelayMs = 150;
// Keys dropped at most before the final wait: a terminal holds a few, and
// a never-ending pipe must not hold the process.
constexpr int kMaxDroppedKeys = 4096;
// Shown on standard error during the final key wait on a terminal.
constexpr std::string_view kKeyHint = "(press any key)";
// Where an installation keeps the guide and the examples, from its prefix.
constexpr std::string_view kDocsFolder = "share/doc/tarvel";
// How messages name a script read from standard input.
const std::string kStandardInputName = "<stdin>";

void print_line(std::string_view text) {
  platform::console_write(text);
  platform::console_newline();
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

// PREFIX/share/doc/tarvel of an installed tarvel (PREFIX/bin/tarvel);
// empty when the guide is not there (a build folder).
std::string installed_docs_folder() {
  const std::string binary = platform::executable_path();
  const std::string bin_folder = directory_part(binary);
  if (bin_folder.size() < 2) return {};
  const std::string prefix = directory_part(bin_folder.substr(0, bin_folder.size() - 1));
  const std::string folder = prefix + std::string(kDocsFolder);
  return platform::file_exists(folder + "/language.md") ? folder : std::string();
}

void print_help() {
  print_usage();
  platform::console_set_foreground(current_fg);
  for (const std::string& line : option_help_lines(installed_docs_folder())) print_line(line);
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

// Exit status 1 when an error was reported since errors_before.
int status_after_run(int64_t errors_before) {
  return reported_error_count() > errors_before ? kExitErrorsReported : kExitNormal;
}

}  // namespace

int run_driver(const CommandLine& command_line) {
  const int64_t errors_before = reported_error_count();
  report_unknown_options(command_line);
  if (has_fatal_unknown_option(command_line)) return kExitUsage;
  if (command_line.show_help) {
    print_help();
    return kExitNormal;
  }
  if (command_line.show_version) {
    print_version();
    return kExitNormal;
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
    return kExitUsage;
  }
  const bool from_input = path == kStandardInputPath;
  std::string text = from_input ? platform::read_standard_input() : load_text_file(path);
  if (text.empty()) {
    set_foreground(12);
    print_line((from_input ? std::string(msg::kCouldNotReadFile) : read_failure_text(path)) + ": " + path);
    return kExitUsage;
  }
  if (!batch_mode) print_banner(path);
  ExpandedScript script = expand_script(path, text, from_input ? kStandardInputName : "");
  if (command_line.check_only) {
    check_script(script);
    return status_after_run(errors_before);
  }
  trace_statements = command_line.trace;
  int syntax_errors = run_script(script.text, script.map, batch_mode);
  trace_statements = false;
  if (!batch_mode) {
    if (syntax_errors == 0) {
      set_foreground(10);
      platform::console_newline();
      print_line("Execution complete.");
    }
    set_foreground(7);
  }
  return status_after_run(errors_before);
}

void final_key_wait() {
  platform::sleep_ms(kFinalWaitDelayMs);
  for (int dropped = 0; dropped < kMaxDroppedKeys; ++dropped) {
    if (platform::keyboard_poll().empty()) break;
  }
  if (!platform::keyboard_is_terminal()) return;
  platform::error_show_hint(kKeyHint);
  platform::keyboard_wait();
  platform::error_erase_hint();
}

namespace {

// What ends the process when something outside a run's own handling throws
// (loading, imports, --check; a run reports its own "Out of memory"): the
// message on the console and on standard error, and exit status 1.
int report_escaped_failure(std::string_view message) {
  set_diagnostic_source_map(nullptr);  // the script's map is gone with the unwinding
  set_foreground(12);
  print_line(message);
  set_foreground(7);
  write_located_note(0, message);
  return 1;
}

int run_driver_guarded(const CommandLine& command_line) {
  try {
    return run_driver(command_line);
  } catch (const std::bad_alloc&) {
    return report_escaped_failure(msg::kOutOfMemory);
  } catch (const std::length_error&) {
    return report_escaped_failure(msg::kOutOfMemory);
  } catch (const std::exception& e) {
    return report_escaped_failure(std::string("Internal error: ") + e.what());
  }
}

}  // namespace

int driver_main(int argc, char** argv) {
  platform::init();
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandLine command_line = parse_command_line(args);
  const int exit_code = run_driver_guarded(command_line);
  const bool unattended = command_line.batch_mode || command_line.check_only ||
                          command_line.show_help || command_line.show_version ||
                          command_line.interactive;
  if (command_line.has_arguments && !unattended) final_key_wait();
  return exit_status_after_writes(exit_code);
}

}  // namespace tarvel
