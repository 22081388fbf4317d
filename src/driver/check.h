#pragma once
// --check: parse a script without running it. Syntax errors are printed as
// in a run (console line, location on standard error); then standard error
// gets warnings about the dialect's silent traps, each as
// "FILE:LINE: warning: ...", and a closing count.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/remarks.h"
#include "driver/imports.h"
#include "lexer/token.h"

namespace tarvel {

struct Program;  // ast/stmt.h

// One warning about a trap, at a line of the expanded text.
struct CheckWarning {
  int32_t line = 0;
  std::string text;  // made by remark_text, without "warning: "
};

// Checks the expanded script and returns its number of syntax errors.
int32_t check_script(const ExpandedScript& script);

// The warnings about a parsed script, in line order, each told once: names
// a built-in hides, FOR loops whose literal start is past their limit, and
// the traps of names (check_names.cpp), texts and operators
// (check_text.cpp), calls (check_calls.cpp), PRINT USING formats
// (check_print.cpp), arguments evaluated twice (check_effects.cpp), TYPE
// fields and jumps
// (check_flow.cpp).
// text is the expanded text the tokens were read from.
[[nodiscard]] std::vector<CheckWarning> find_traps(std::string_view text, const TokenList& tokens,
                                                   const Program& main);

// ---- Internal to the checks ----------------------------------------------

struct ScriptView;  // check_tokens.h
// Warnings found in the tokens: letter-case twins, shared variables and
// misspelled variables (check_names.cpp).
void find_name_traps(const ScriptView& view, std::vector<CheckWarning>& out);

}  // namespace tarvel
