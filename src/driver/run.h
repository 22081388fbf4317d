#pragma once
// The run of one expanded script: tokens, Program, syntax-error report or
// execution.

#include <string>

#include "base/source_map.h"

namespace tarvel {

// Runs the expanded script text from start to finish; map tells where each
// of its lines came from. Returns the number of syntax errors (nothing is
// executed when there is one).
int run_script(const std::string& expanded_text, const SourceMap& map, bool batch);

}  // namespace tarvel
