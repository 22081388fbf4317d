#pragma once
// The command line: which options were given and which script to run.
// Every option is one row of the table in command_line.cpp (its names, the
// switch it sets and its --help text), so adding one is adding a row.

#include <string>
#include <vector>

namespace tarvel {

// The script path that means "read the script from standard input".
inline constexpr std::string_view kStandardInputPath = "-";

struct CommandLine {
  std::string script_path;  // the first argument not starting with "-", or "-"
  bool batch_mode = false;  // --batch or -b, in any letter case
  bool has_arguments = false;  // at least one argument was given
  bool show_help = false;      // --help or -h: usage and options, nothing run
  bool show_version = false;   // --version: the name and version, nothing run
  bool check_only = false;     // --check: parse and warn, nothing run
  bool trace = false;          // --trace: each statement's FILE:LINE on standard error
  bool quiet = false;          // --quiet or -q: no warnings and no notes on standard error
  bool interactive = false;    // -i or --interactive: the prompt, after the script if any
  // Options that are not in the table, as given: each is told on standard
  // error; one beginning with "--" stops the process before anything runs.
  std::vector<std::string> unknown_options;
};

// Arguments are trimmed of blanks and options compared in lower case; the
// scan stops at the first empty argument; further paths are ignored. An
// argument that begins with "-" and holds blanks is taken as several
// options (a "#!" line hands all its options over as one argument).
CommandLine parse_command_line(const std::vector<std::string>& args);

// Whether an unknown option ends the process before anything runs.
bool has_fatal_unknown_option(const CommandLine& command_line);

// Tells each unknown option on standard error.
void report_unknown_options(const CommandLine& command_line);

// The lines --help shows after the usage lines: the options of the table,
// then what goes where and where the examples and the guide are: in
// docs_folder when it is given (an installed tarvel), else in the sources.
std::vector<std::string> option_help_lines(const std::string& docs_folder);

}  // namespace tarvel
