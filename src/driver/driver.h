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
};

// [--batch | -b] <script>: arguments are trimmed of blanks; the scan stops
// at the first empty argument; unknown options and further paths are
// ignored without a message.
CommandLine parse_command_line(const std::vector<std::string>& args);

// Usage lines, or "Could not read file: ", or the banner, the import
// expansion, the run and the completion message.
void run_driver(const CommandLine& command_line);

// Waits 150 ms, drops the keys pressed meanwhile and waits for one key
// (only when keys come from a terminal: a pipe or file never holds the
// process).
void final_key_wait();

// Runs the whole process and returns its exit code.
int driver_main(int argc, char** argv);

}  // namespace tarvel
