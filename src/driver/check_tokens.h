#pragma once
// Internal to the checks: a rough view of the script as statements of
// tokens, and the names it defines. The checks only warn, so they read the
// token list rather than the statement nodes: a trap is often a statement
// that did not parse, and the tokens keep where each one was written.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "driver/check.h"
#include "lexer/token.h"

namespace tarvel {

using NameSet = std::unordered_set<std::string>;

// One statement (or the part of a single-line IF after THEN or ELSE):
// tokens [begin, end), without its separator.
struct Span {
  size_t begin;
  size_t end;
};

// A SUB or FUNCTION as its definition line shows it.
struct ProcInfo {
  std::string display;  // as written
  bool is_function = false;
  std::vector<std::string> params;  // the parameter names, as written
  int32_t line = 0;  // of the SUB/FUNCTION line
};

// What the checks know of the whole script, all names lower-cased.
struct ScriptView {
  const TokenList& tokens;
  std::string_view text;  // the expanded text the tokens were read from
  std::vector<Span> spans;
  std::unordered_map<std::string, ProcInfo> procs;
  NameSet arrays;     // DIM, REDIM, SPLIT, FOR IN, array statements, array parameters,
                      // and names passed as name() (a call may create the array)
  NameSet dimmed;     // arrays made by DIM or REDIM
  NameSet labels;     // label names
  NameSet assigned;   // scalars assigned, read by INPUT/READ, parameters, LOCAL, DIM AS
  NameSet text_vars;  // declared AS STRING
  NameSet records;    // declared AS a TYPE
  // Plain variables (no $, not declared AS STRING) that a text is stored
  // into, with how: "READ", "LINE INPUT", "LINE INPUT #", "the call of
  // greet". They read it back as a number, VAL of the text (LINE INPUT
  // stores that number at once).
  std::unordered_map<std::string, std::string> text_stored;
};

// The end of the fix a TEXT_STORED_AS_NUMBER warning proposes: a variable
// that READ fills may instead be declared AS STRING (LINE INPUT and a
// parameter ignore that declaration).
std::string or_declare(const ScriptView& view, const std::string& lowered, std::string_view written);

[[nodiscard]] ScriptView view_script(const TokenList& tokens, std::string_view text);

std::string lower_of(const Token& t);
std::string word_of(const Token& t);
bool is_word(const Token& t, std::string_view lowered);
bool ends_statement(const Token& t);
// "<" ">" "<=" ">=": the comparisons that order.
bool is_ordering(const Token& t);
// The index of the ")" closing the "(" at open, or end when none does.
size_t closing_paren(const TokenList& tokens, size_t open, size_t end);
// The smallest edit distance of a name to the candidates, ignoring letter
// case; the best candidate as written, or empty when none is close.
std::string closest_name(std::string_view name, const std::vector<std::string>& candidates);

// Whether a procedure body (its statements, without the SUB or FUNCTION
// line and its end) gives var a value and reads that value again after a
// call of one of the reaching procedures, which may change it meanwhile
// (check_recursion.cpp).
bool value_crosses_call(const TokenList& tokens, const std::vector<Span>& body,
                        const std::string& var, const NameSet& reaching);

// The checks of each family, adding to out.
void find_text_traps(const ScriptView& view, std::vector<CheckWarning>& out);
void find_call_traps(const ScriptView& view, std::vector<CheckWarning>& out);
void find_flow_traps(const ScriptView& view, std::vector<CheckWarning>& out);
void find_print_traps(const ScriptView& view, std::vector<CheckWarning>& out);
void find_effect_traps(const ScriptView& view, std::vector<CheckWarning>& out);

}  // namespace tarvel
