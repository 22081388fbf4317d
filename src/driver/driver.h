#pragma once
// The top of the interpreter: command line, banner, reading the script,
// import expansion, the run, completion message and final key wait.

#include "driver/command_line.h"

namespace tarvel {

// Usage lines, or "Could not read file: ", or the banner, the import
// expansion, the run and the completion message. --help, --version and
// --check do their own job instead. Returns the process exit status
// (driver/exit_status.h).
int run_driver(const CommandLine& command_line);

// Waits 150 ms, drops the keys pressed meanwhile and waits for one key
// (only when keys come from a terminal: a pipe or file never holds the
// process).
void final_key_wait();

// Runs the whole process and returns its exit status.
int driver_main(int argc, char** argv);

}  // namespace tarvel
