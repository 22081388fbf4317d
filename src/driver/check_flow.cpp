// The traps of AS STRING and jumps: a field declared AS STRING without "$"
// (its name is name$), INPUT into a variable declared AS STRING without
// "$" (INPUT reads a number into it), and GOTO out of a loop body (the loop
// stays active).

#include <string>
#include <vector>

#include "base/remarks.h"
#include "driver/check_tokens.h"
#include "parser/parser.h"

namespace tarvel {
namespace {

// Fields declared "name AS STRING": their names without "$", minus any
// name some TYPE declares otherwise.
NameSet text_fields_without_dollar(const TokenList& t) {
  NameSet text, other;
  bool in_type = false;
  for (size_t k = 0; k + 2 < t.size(); ++k) {
    if (is_word(t[k], "type") && t[k + 1].kind == T_IDENT && (k == 0 || t[k - 1].kind == T_NEWLINE))
      in_type = true;
    if (is_word(t[k], "endtype") || (is_word(t[k], "end") && is_word(t[k + 1], "type")))
      in_type = false;
    if (!in_type || t[k].kind != T_IDENT || (k > 0 && t[k - 1].kind != T_NEWLINE)) continue;
    const std::string name = lower_of(t[k]);
    if (name == "type" || name.ends_with('$')) continue;
    const bool as_string = is_word(t[k + 1], "as") && is_word(t[k + 2], "string");
    (as_string ? text : other).insert(name);
  }
  for (const std::string& n : other) text.erase(n);
  return text;
}

void warn_text_fields(const ScriptView& v, std::vector<CheckWarning>& out) {
  const NameSet fields = text_fields_without_dollar(v.tokens);
  if (fields.empty()) return;
  const TokenList& t = v.tokens;
  for (const Span& s : v.spans)
    for (size_t k = s.begin + 2; k < s.end; ++k) {
      if (t[k - 1].kind != T_OP || t[k - 1].text != "." || t[k].kind != T_IDENT) continue;
      if (!fields.count(lower_of(t[k]))) continue;
      const std::string field = word_of(t[k]);
      // The record as written: p, or people(i) for an element of an array.
      size_t from = k - 2;
      if (t[from].kind == T_RPAREN) {
        for (int32_t depth = 0; from > s.begin; --from) {
          if (t[from].kind == T_RPAREN) ++depth;
          if (t[from].kind == T_LPAREN && --depth == 0) break;
        }
        if (from > s.begin && t[from - 1].kind == T_IDENT) --from;
      }
      const std::string record(v.text.substr(t[from].begin, t[k - 2].end - t[from].begin));
      out.push_back({t[k].line, remark_text(Remark::TEXT_FIELD_NAME,
                                            {field, record + "." + field + "$"})});
    }
}

// INPUT ["prompt" (;|,)] var {, var} | INPUT #ch, var {, var}, and LINE
// INPUT of one var: the first target, and the statement as written in the
// warning ("INPUT", "LINE INPUT #").
size_t input_targets(const TokenList& t, Span s, size_t k, std::string& statement) {
  statement = "INPUT";
  if (k > s.begin && is_word(t[k - 1], "line")) statement = "LINE INPUT";
  if (++k < s.end && t[k].kind == T_HASH) {
    statement += " #";
    for (int32_t depth = 0; k < s.end && (depth > 0 || t[k].kind != T_COMMA); ++k) {
      if (t[k].kind == T_LPAREN) ++depth;
      if (t[k].kind == T_RPAREN) --depth;
    }
    return k + 1;
  }
  if (k < s.end && t[k].kind == T_SEMI) ++k;
  if (k < s.end && t[k].kind == T_STRING) k += 2;
  return k;
}

// Keyboard and file INPUT give a text only to a name ending in $: a
// variable declared AS STRING without it gets the number of what is read.
void warn_input_into_declared_text(const ScriptView& v, std::vector<CheckWarning>& out) {
  if (v.text_vars.empty()) return;
  const TokenList& t = v.tokens;
  for (const Span& s : v.spans)
    for (size_t k = s.begin; k < s.end; ++k) {
      if (!is_word(t[k], "input")) continue;
      // A statement, not the INPUT of OPEN ... FOR INPUT.
      const bool starts = k == s.begin || is_word(t[k - 1], "line") || is_word(t[k - 1], "then") ||
                          is_word(t[k - 1], "else") ||
                          (k == s.begin + 1 && (t[s.begin].kind == T_LABEL || t[s.begin].kind == T_NUMBER));
      if (!starts) continue;
      std::string statement;
      for (size_t j = input_targets(t, s, k, statement); j < s.end && t[j].kind == T_IDENT; j += 2) {
        const std::string w = lower_of(t[j]);
        if (!w.ends_with('$') && v.text_vars.count(w))
          out.push_back({t[j].line, remark_text(Remark::INPUT_INTO_DECLARED_TEXT,
                                                {word_of(t[j]), statement})});
        if (j + 1 >= s.end || t[j + 1].kind != T_COMMA) break;
      }
    }
}

// A loop body: from its FOR, WHILE or DO line to its NEXT, WEND or LOOP.
struct LoopRange {
  std::string title;  // "FOR i", "WHILE", "DO"
  int32_t first;
  int32_t last;
};

std::vector<LoopRange> loop_ranges(const ScriptView& v) {
  const TokenList& t = v.tokens;
  std::vector<LoopRange> done, open;
  for (const Span& s : v.spans) {
    size_t k = s.begin;
    if ((t[k].kind == T_LABEL || t[k].kind == T_NUMBER) && ++k >= s.end) continue;
    const std::string w = lower_of(t[k]);
    if (w == "for" && k + 1 < s.end) open.push_back({"FOR " + word_of(t[k + 1]), t[k].line, 0});
    if (w == "while") open.push_back({"WHILE", t[k].line, 0});
    if (w == "do") open.push_back({"DO", t[k].line, 0});
    if ((w == "next" || w == "wend" || w == "loop") && !open.empty()) {
      open.back().last = t[k].line;
      done.push_back(open.back());
      open.pop_back();
    }
  }
  return done;
}

void warn_jumps_out_of_loops(const ScriptView& v, std::vector<CheckWarning>& out) {
  const TokenList& t = v.tokens;
  std::vector<std::pair<std::string, int32_t>> labels;
  for (const Span& s : v.spans)
    if (t[s.begin].kind == T_LABEL) {
      std::string label = lower_of(t[s.begin]);
      if (label.ends_with(':')) label.pop_back();
      labels.emplace_back(label, t[s.begin].line);
    }
  const std::vector<LoopRange> loops = loop_ranges(v);
  for (const Span& s : v.spans)
    for (size_t k = s.begin; k + 1 < s.end; ++k) {
      if (!is_word(t[k], "goto") || t[k + 1].kind != T_IDENT) continue;
      int32_t target = 0;
      for (const auto& [name, line] : labels)
        if (name == lower_of(t[k + 1])) target = line;
      if (target == 0) continue;
      for (const LoopRange& loop : loops) {
        const int32_t at = t[k].line;
        const bool inside = at > loop.first && at < loop.last;
        const bool leaves = target < loop.first || target > loop.last;
        if (!inside || !leaves) continue;
        out.push_back({at, remark_text(Remark::GOTO_OUT_OF_LOOP, {word_of(t[k + 1]), loop.title})});
        break;
      }
    }
}

}  // namespace

void find_flow_traps(const ScriptView& view, std::vector<CheckWarning>& out) {
  warn_text_fields(view, out);
  warn_input_into_declared_text(view, out);
  warn_jumps_out_of_loops(view, out);
}

}  // namespace tarvel
