// The rough view of a script that the checks share: statements as token
// spans, and the procedures, arrays, labels and variables it names.

#include "driver/check_tokens.h"

#include <algorithm>

#include "base/ascii.h"
#include "parser/parser.h"

namespace tarvel {
namespace {

// Statements whose every word after the first is a target: they give their
// variables a value, or name arrays.
bool assigns_its_words(std::string_view first) {
  return first == "input" || first == "line" || first == "read" || first == "swap" ||
         first == "local" || first == "inc" || first == "dec" || first == "for" ||
         first == "dim";
}
bool names_arrays(std::string_view first) {
  return first == "dim" || first == "redim" || first == "erase" || first == "split" ||
         first == "push" || first == "append" || first == "pop" || first == "insert" ||
         first == "delete" || first == "sort" || first == "reverse" || first == "dkeys";
}

// SUB name(a, b) / FUNCTION name(a, b): the parameters count as assigned
// and, since an array may be passed, as arrays too.
void read_definition(ScriptView& view, Span s) {
  const TokenList& t = view.tokens;
  if (s.begin + 1 >= s.end) return;
  ProcInfo info;
  info.display = word_of(t[s.begin + 1]);
  info.is_function = is_word(t[s.begin], "function");
  info.line = t[s.begin].line;
  size_t k = s.begin + 2;
  if (k < s.end && t[k].kind == T_LPAREN) {
    for (++k; k < s.end && t[k].kind != T_RPAREN; ++k) {
      if (t[k].kind != T_IDENT || is_word(t[k], "byval") || is_word(t[k], "byref")) continue;
      if (k > s.begin && is_word(t[k - 1], "as")) continue;
      if (is_word(t[k], "as")) continue;
      info.params.push_back(word_of(t[k]));
      view.assigned.insert(lower_of(t[k]));
      view.arrays.insert(lower_of(t[k]));
      if (k + 1 < s.end && t[k + 1].kind == T_LPAREN && k + 2 < s.end &&
          t[k + 2].kind == T_RPAREN)
        k += 2;  // a()
    }
  }
  view.procs.emplace(lower_of(t[s.begin + 1]), info);
}

// DIM v AS type: a text, a record or a plain variable.
void read_declaration(ScriptView& view, Span s) {
  const TokenList& t = view.tokens;
  for (size_t k = s.begin + 1; k + 2 < s.end + 1 && k + 1 < s.end; ++k) {
    if (!is_word(t[k + 1], "as") || k + 2 >= s.end) continue;
    const std::string type = lower_of(t[k + 2]);
    const std::string name = lower_of(t[k]);
    if (type == "string") view.text_vars.insert(name);
    else if (type != "integer" && type != "long" && type != "single" && type != "double" &&
             type != "boolean")
      view.records.insert(name);
  }
}

void read_statement(ScriptView& view, Span s) {
  const TokenList& t = view.tokens;
  const std::string first = lower_of(t[s.begin]);
  if (t[s.begin].kind == T_LABEL) {
    std::string label = word_of(t[s.begin]);
    if (label.ends_with(':')) label.pop_back();
    view.labels.insert(lower_case(label));
  }
  if (first == "sub" || first == "function") return read_definition(view, s);
  if (first == "dim") read_declaration(view, s);
  const bool targets = assigns_its_words(first);
  const bool arrays = names_arrays(first);
  for (size_t k = s.begin; k < s.end; ++k) {
    if (t[k].kind != T_IDENT) continue;
    const std::string w = lower_of(t[k]);
    const TokenKind next = k + 1 < s.end ? t[k + 1].kind : T_NEWLINE;
    if (targets || next == T_EQ || next == T_COMPOUND || next == T_INCDEC)
      view.assigned.insert(w);
    if (arrays && k > s.begin) view.arrays.insert(w);
    if ((first == "dim" || first == "redim") && k > s.begin) view.dimmed.insert(w);
    if (is_word(t[k], "in") && k + 1 < s.end) view.arrays.insert(lower_of(t[k + 1]));
    // f(a()) passes the array a, which the call may create.
    if (next == T_LPAREN && k + 2 < s.end && t[k + 2].kind == T_RPAREN) view.arrays.insert(w);
    // a(i) = x, a(i).f = x: an element of an array or a record.
    if (next == T_LPAREN && k == s.begin) {
      const size_t close = closing_paren(t, k + 1, s.end);
      if (close + 1 < s.end && (t[close + 1].kind == T_EQ || t[close + 1].kind == T_COMPOUND ||
                                t[close + 1].kind == T_OP))
        view.arrays.insert(w);
    }
  }
}

size_t edit_distance_of(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      const size_t change = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, change});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string or_declare(const ScriptView& view, const std::string& lowered, std::string_view written) {
  const auto stored = view.text_stored.find(lowered);
  if (stored == view.text_stored.end() || stored->second != "READ") return {};
  return ", or write DIM " + std::string(written) + " AS STRING before the " + stored->second;
}

std::string lower_of(const Token& t) { return lower_case(trim_spaces(t.text)); }
std::string word_of(const Token& t) { return std::string(trim_spaces(t.text)); }
bool is_word(const Token& t, std::string_view lowered) {
  return t.kind == T_IDENT && lower_of(t) == lowered;
}
bool ends_statement(const Token& t) {
  return t.kind == T_NEWLINE || t.kind == T_COLON || t.kind == T_EOF;
}
bool is_ordering(const Token& t) {
  return t.kind == T_OP && (t.text == "<" || t.text == ">" || t.text == "<=" || t.text == ">=");
}

size_t closing_paren(const TokenList& tokens, size_t open, size_t end) {
  int32_t depth = 0;
  for (size_t k = open; k < end; ++k) {
    if (tokens[k].kind == T_LPAREN) ++depth;
    if (tokens[k].kind == T_RPAREN && --depth == 0) return k;
  }
  return end;
}

// Close means at most one edit for names of up to four letters, two for
// longer ones, and not the name itself.
std::string closest_name(std::string_view name, const std::vector<std::string>& candidates) {
  const std::string lowered = lower_case(name);
  if (lowered.size() < 3) return {};
  const size_t allowed = lowered.size() <= 4 ? 1 : 2;
  std::string best;
  size_t best_distance = allowed + 1;
  for (const std::string& c : candidates) {
    const size_t d = edit_distance_of(lowered, lower_case(c));
    if (d == 0 || d >= best_distance || c.size() < 3) continue;
    best = c;
    best_distance = d;
  }
  return best;
}

namespace {

// TYPE Name, not "type = 1" (a statement word used as a variable).
bool opens_type(const TokenList& t, Span s) {
  return is_word(t[s.begin], "type") && s.end > s.begin + 1 && t[s.begin + 1].kind == T_IDENT;
}
bool closes_type(const TokenList& t, Span s) {
  return is_word(t[s.begin], "endtype") ||
         (is_word(t[s.begin], "end") && s.end > s.begin + 1 && is_word(t[s.begin + 1], "type"));
}

// A plain variable: no $, not declared AS STRING, not a record.
bool plain_variable(const ScriptView& view, const Token& t) {
  if (t.kind != T_IDENT || is_reserved_word(t.text)) return false;
  const std::string w = lower_of(t);
  return !w.ends_with('$') && !view.text_vars.count(w) && !view.records.count(w);
}

// An argument that is a text: it starts with a text literal, or with a
// name ending in $ (a text variable or a text function).
bool text_argument(const Token& first) {
  return first.kind == T_STRING || (first.kind == T_IDENT && lower_of(first).ends_with('$'));
}

// The arguments of a call from the token at from up to end: the first
// token of each, at depth zero of its own parentheses.
std::vector<size_t> argument_starts(const TokenList& t, size_t from, size_t end) {
  std::vector<size_t> starts;
  if (from >= end) return starts;
  starts.push_back(from);
  int32_t depth = 0;
  for (size_t k = from; k < end; ++k) {
    if (t[k].kind == T_LPAREN) ++depth;
    if (t[k].kind == T_RPAREN) --depth;
    if (t[k].kind == T_COMMA && depth == 0 && k + 1 < end) starts.push_back(k + 1);
  }
  return starts;
}

// A call passing texts to parameters without $: greet "Ann", f("Ann").
void note_text_arguments(ScriptView& view, const ProcInfo& p, const std::vector<size_t>& starts) {
  for (size_t i = 0; i < starts.size() && i < p.params.size(); ++i) {
    const std::string param = lower_case(p.params[i]);
    if (!text_argument(view.tokens[starts[i]]) || param.ends_with('$') ||
        view.text_vars.count(param))
      continue;
    view.text_stored.try_emplace(param, "the call of " + p.display);
  }
}

// Where a plain variable is given a text: READ when every DATA item is a
// text, the variable of LINE INPUT or LINE INPUT #, a parameter that a call
// passes a text. (INPUT stores numbers in plain variables, which is what it
// is for, and x = "a" stops the run with a type mismatch.)
void find_texts_stored(ScriptView& view) {
  const TokenList& t = view.tokens;
  bool data = false;
  bool data_all_texts = true;
  for (const Span& s : view.spans) {
    size_t first = s.begin;
    if ((t[first].kind == T_LABEL || t[first].kind == T_NUMBER) && first + 1 < s.end) ++first;
    if (!is_word(t[first], "data")) continue;
    data = true;
    for (size_t k = first + 1; k < s.end; k += 2)
      data_all_texts = data_all_texts && t[k].kind == T_STRING &&
                       (k + 1 == s.end || t[k + 1].kind == T_COMMA);
  }
  for (const Span& s : view.spans) {
    size_t k = s.begin;
    if ((t[k].kind == T_LABEL || t[k].kind == T_NUMBER) && ++k >= s.end) continue;
    const std::string first = lower_of(t[k]);
    if (first == "read" && data && data_all_texts) {
      for (size_t j = k + 1; j < s.end; ++j) {
        const bool target = t[j - 1].kind == T_COMMA || j == k + 1;
        const bool element = j + 1 < s.end && (t[j + 1].kind == T_LPAREN || t[j + 1].kind == T_OP);
        if (target && !element && plain_variable(view, t[j]))
          view.text_stored.try_emplace(lower_of(t[j]), "READ");
      }
      continue;
    }
    // LINE INPUT ["prompt";] var, LINE INPUT #ch, var: the one variable ends it.
    if (first == "line" && k + 2 < s.end && is_word(t[k + 1], "input")) {
      if (plain_variable(view, t[s.end - 1]))
        view.text_stored.try_emplace(lower_of(t[s.end - 1]),
                                     t[k + 2].kind == T_HASH ? "LINE INPUT #" : "LINE INPUT");
      continue;
    }
    if (first == "sub" || first == "function" || first == "declare") continue;
    // A statement call: greet "Ann", greet("Ann"), CALL greet("Ann").
    const bool call_word = first == "call";
    const size_t name = call_word ? k + 1 : k;
    if (name < s.end && t[name].kind == T_IDENT) {
      const auto proc = view.procs.find(lower_of(t[name]));
      const TokenKind next = name + 1 < s.end ? t[name + 1].kind : T_NEWLINE;
      if (proc != view.procs.end() && next != T_EQ && next != T_COMPOUND) {
        size_t from = name + 1;
        size_t end = s.end;
        if (next == T_LPAREN && closing_paren(t, name + 1, s.end) + 1 == s.end) {
          from = name + 2;
          end = s.end - 1;
        }
        note_text_arguments(view, proc->second, argument_starts(t, from, end));
      }
    }
    // FUNCTION calls in expressions: f("Ann").
    for (size_t j = k + 1; j + 1 < s.end; ++j) {
      if (t[j].kind != T_IDENT || t[j + 1].kind != T_LPAREN) continue;
      const auto proc = view.procs.find(lower_of(t[j]));
      if (proc == view.procs.end() || !proc->second.is_function) continue;
      const size_t close = closing_paren(t, j + 1, s.end);
      if (close < s.end) note_text_arguments(view, proc->second, argument_starts(t, j + 2, close));
    }
  }
}

}  // namespace

// The statements outside TYPE blocks (field lines name no variables).
ScriptView view_script(const TokenList& tokens, std::string_view text) {
  ScriptView view{tokens, text, {}, {}, {}, {}, {}, {}, {}, {}, {}};
  size_t begin = 0;
  bool in_type = false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!ends_statement(tokens[i])) continue;
    const Span s{begin, i};
    begin = i + 1;
    if (s.end == s.begin) continue;
    if (in_type || opens_type(tokens, s)) {
      in_type = !closes_type(tokens, s);
      continue;
    }
    view.spans.push_back(s);
  }
  for (const Span& s : view.spans) read_statement(view, s);
  find_texts_stored(view);
  return view;
}

}  // namespace tarvel
