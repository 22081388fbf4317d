#pragma once
// The top of the interpreter: command line, banner, reading the script,
// import expansion, the run, completion message and final key wait.

#include <string>
#include <vector>

namespace tarvel {

struct CommandLine {
  std::string script_path;  // the first argument not starting with "-"
  bool batch_mode = false;  // --batch or -b, in any letter case
  bool has_arguments = false;  // at least one argument was given
  bool show_help = false;      // --help or -h: usage and options, nothing run
  bool show_version = false;   // --version: the name and version, nothing run
  bool check_only = false;     // --check: parse and warn, nothing run
  bool trace = false;          // --trace: each statement's FILE:LINE on standard error
  bool quiet = false;          // --quiet or -q: no warnings and no notes on standard error
  bool interactive = false;    // -i or --interactive: the prompt, after the script if any
};

// [--batch | -b] [--check] [--trace] [--quiet | -q] [--interactive | -i]
// [--help | -h] [--version] <script>:
// arguments are trimmed of blanks and options compared in lower case; the
// scan stops at the first empty argument; unknown options and further
// paths are ignored without a message.
CommandLine parse_command_line(const std::vector<std::string>& args);

// Usage lines, or "Could not read file: ", or the banner, the import
// expansion, the run and the completion message. --help, --version and
// --check do their own job instead. Returns the process exit code (1 when
// --check found syntax errors, else 0).
int run_driver(const CommandLine& command_line);

// Waits 150 ms, drops the keys pressed meanwhile and waits for one key
// (only when keys come from a terminal: a pipe or file never holds the
// process).
void final_key_wait();

// Runs the whole process and returns its exit code.
int driver_main(int argc, char** argv);

}  // namespace tarvel
