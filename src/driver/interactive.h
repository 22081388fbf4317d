#pragma once
// The interactive mode (tarvel -i): entries typed at a prompt run at once
// against state that persists from one entry to the next.

#include <string>
#include <vector>

#include "base/source_map.h"

namespace tarvel {

// Runs the interactive mode: first the script at script_path when one is
// given, then the prompt until Ctrl+D, end of input or .quit. Returns the
// process exit code: 1 when an entry reported an error, else 0.
int run_interactive(const std::string& script_path, bool batch);

// ---- Shared by the interactive files ----------------------------------------

struct Session {
  bool batch = false;
  bool ended = false;  // .quit
  // The text of every entry that ran to its end since the start or the
  // last .clear, in order: what .save writes.
  std::vector<std::string> kept;
};

// Runs an entry (map: where its lines came from, or null) and keeps its
// text when it ran to its end without a syntax error, an error or a stop.
void run_session_entry(Session& session, const std::string& text, const SourceMap* map);

// A line beginning with "." and a letter: runs that command. Returns
// false when the line is not a command.
bool run_dot_command(Session& session, const std::string& line);

// Every word Tab may complete: keywords, built-in functions, the commands,
// and the variables, arrays, dictionaries and procedures defined so far.
std::vector<std::string> completion_words();

// A message of the interactive mode on the console, in light red; it
// counts as a reported error.
void print_session_error(const std::string& text);

}  // namespace tarvel
