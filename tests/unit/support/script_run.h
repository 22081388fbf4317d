#pragma once
// Runs a script text in a unit test the way a run does: lexing, labels,
// parsing, the run itself, with the console recorded.

#include <functional>
#include <memory>
#include <string>

#include "parser/program.h"

namespace tarvel::testing {

// A parsed script; the run's tables point into it while it lives.
struct ParsedScript {
  LabelTable labels;
  std::unique_ptr<Program> program;
  ParsedScript();
  ~ParsedScript();
};

struct RunOptions {
  bool reset = true;                   // the run's tables made afresh first
  std::function<void()> setup = [] {};  // after parsing, before running
};

// Parses text into script (failing the test on a syntax error) and runs
// it; the console must already be recording.
void parse_and_run(ParsedScript& script, const std::string& text, const RunOptions& options = {});

// Parses and runs text with the console recorded for this run only;
// returns what it printed.
std::string run_script_text(const std::string& text, const RunOptions& options = {});

}  // namespace tarvel::testing
