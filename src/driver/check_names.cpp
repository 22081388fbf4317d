// --check, the traps that names set: scalar variables whose names differ
// only in letter case (scalars are case-sensitive, everything else is not),
// and procedures that assign a variable their caller also uses without
// declaring it LOCAL (variables are shared between a procedure and the code
// that calls it).
//
// The checks read the token list statement by statement. They only warn,
// so a rough view of each statement is enough: the words a statement
// assigns, the words it reads, the procedures it calls.

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "driver/check.h"
#include "eval/builtins.h"
#include "parser/parser.h"

namespace tarvel {
namespace {

using NameSet = std::unordered_set<std::string>;

// The main program or one SUB/FUNCTION body.
struct Scope {
  std::string title;                                  // "the main program", "SUB greet"
  std::string proc;                                   // lower-cased procedure name; empty for main
  std::vector<std::pair<std::string, int32_t>> assigned;  // scalar name, first line assigning it
  NameSet locals;                                     // LOCAL names and parameters
  NameSet used;                                       // scalar names read or written
  NameSet calls;                                      // lower-cased procedures called
};

// What the first pass learns about the whole script.
struct Names {
  NameSet procs;      // lower-cased SUB/FUNCTION names
  NameSet called;     // lower-cased names ever followed by "(": arrays and functions
  NameSet not_scalar; // lower-cased TYPE, dictionary and label names
};

// One statement (or the part of a single-line IF after THEN or ELSE):
// tokens [begin, end).
struct Span {
  size_t begin;
  size_t end;
};

std::string lower_of(const Token& t) { return lower_word(trim_word(t.text)); }
std::string word_of(const Token& t) { return std::string(trim_word(t.text)); }
bool is_word(const Token& t, std::string_view lowered) {
  return t.kind == T_IDENT && lower_of(t) == lowered;
}
bool ends_statement(const Token& t) {
  return t.kind == T_NEWLINE || t.kind == T_COLON || t.kind == T_EOF;
}

// Statements of the text as token spans, without their separators.
std::vector<Span> split_statements(const TokenList& tokens) {
  std::vector<Span> spans;
  size_t begin = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!ends_statement(tokens[i])) continue;
    if (i > begin) spans.push_back({begin, i});
    begin = i + 1;
  }
  return spans;
}

Names collect_names(const TokenList& tokens, const std::vector<Span>& spans) {
  Names names;
  for (const Span& s : spans) {
    const Token& first = tokens[s.begin];
    if (first.kind == T_LABEL) {
      std::string label = word_of(first);
      if (label.ends_with(':')) label.pop_back();
      names.not_scalar.insert(lower_word(label));
    }
    if ((is_word(first, "sub") || is_word(first, "function")) && s.begin + 1 < s.end)
      names.procs.insert(lower_of(tokens[s.begin + 1]));
    for (size_t i = s.begin; i + 1 < s.end; ++i) {
      const Token& t = tokens[i];
      const Token& next = tokens[i + 1];
      if (t.kind != T_IDENT) continue;
      if (next.kind == T_LPAREN) names.called.insert(lower_of(t));
      const std::string w = lower_of(t);
      if (w == "as" || w == "type" || w == "goto" || w == "gosub" || w == "restore" ||
          w == "dict" || w == "dset" || w == "ddel" || w == "dclear" || w == "dkeys" ||
          w == "keyremove")
        names.not_scalar.insert(lower_of(next));
    }
  }
  return names;
}

// A word that can be a scalar variable at token i: not a keyword, built-in,
// procedure, array, TYPE, dictionary, label or record field.
bool is_scalar_word(const TokenList& tokens, size_t i, const Names& names) {
  const Token& t = tokens[i];
  if (t.kind != T_IDENT || is_reserved_word(t.text)) return false;
  if (i > 0 && tokens[i - 1].kind == T_OP && tokens[i - 1].text == ".") return false;
  const std::string w = lower_of(t);
  if (find_builtin(w) >= 0) return false;
  return !names.procs.count(w) && !names.called.count(w) && !names.not_scalar.count(w);
}

void note_assigned(Scope& scope, const Token& t) {
  const std::string name = word_of(t);
  for (const auto& entry : scope.assigned)
    if (entry.first == name) return;
  scope.assigned.emplace_back(name, t.line);
}

// The scalars a statement part assigns: name = , name op= , name++ ,
// LET name = , FOR name = / IN, INC / DEC name, and every variable of
// INPUT, LINE INPUT, READ and SWAP.
void find_assignments(const TokenList& tokens, Span s, const Names& names, Scope& scope) {
  size_t i = s.begin;
  if (is_word(tokens[i], "let")) ++i;
  if (i >= s.end) return;
  const std::string w = lower_of(tokens[i]);
  if (w == "for" || w == "inc" || w == "dec") {
    if (i + 1 < s.end && is_scalar_word(tokens, i + 1, names)) note_assigned(scope, tokens[i + 1]);
    return;
  }
  if (w == "input" || w == "line" || w == "read" || w == "swap") {
    for (size_t k = i + 1; k < s.end; ++k) {
      const bool indexed = k + 1 < s.end && tokens[k + 1].kind == T_LPAREN;
      if (!indexed && is_scalar_word(tokens, k, names)) note_assigned(scope, tokens[k]);
    }
    return;
  }
  if (!is_scalar_word(tokens, i, names)) return;
  size_t k = i + 1;
  while (k + 1 < s.end && tokens[k].kind == T_OP && tokens[k].text == ".") k += 2;  // p.x = ...
  if (k < s.end && (tokens[k].kind == T_EQ || tokens[k].kind == T_COMPOUND ||
                    tokens[k].kind == T_INCDEC))
    note_assigned(scope, tokens[i]);
}

// SUB name(params) / FUNCTION name(params) and LOCAL names: the names that
// belong to the procedure alone (types after AS are not names).
void note_locals(const TokenList& tokens, Span s, size_t from, Scope& scope) {
  for (size_t k = from; k < s.end; ++k) {
    if (tokens[k].kind != T_IDENT || is_reserved_word(tokens[k].text)) continue;
    if (k > s.begin && is_word(tokens[k - 1], "as")) continue;
    scope.locals.insert(word_of(tokens[k]));
  }
}

// The parts of a statement that are statements of their own: the whole
// statement, and in an IF or ELSEIF what follows THEN and ELSE.
std::vector<Span> statement_parts(const TokenList& tokens, Span s) {
  std::vector<Span> parts{s};
  if (!is_word(tokens[s.begin], "if")) return parts;
  for (size_t k = s.begin + 1; k < s.end; ++k) {
    if ((is_word(tokens[k], "then") || is_word(tokens[k], "else")) && k + 1 < s.end)
      parts.push_back({k + 1, s.end});
  }
  return parts;
}

bool ends_procedure(const TokenList& tokens, Span s) {
  const Token& first = tokens[s.begin];
  if (is_word(first, "endsub") || is_word(first, "endfunction")) return true;
  return is_word(first, "end") && s.begin + 1 < s.end &&
         (is_word(tokens[s.begin + 1], "sub") || is_word(tokens[s.begin + 1], "function"));
}

bool ends_type(const TokenList& tokens, Span s) {
  const Token& first = tokens[s.begin];
  if (is_word(first, "endtype")) return true;
  return is_word(first, "end") && s.begin + 1 < s.end && is_word(tokens[s.begin + 1], "type");
}

struct Occurrence {
  std::string spelling;
  int32_t line;
};

// Walks the statements into scopes, and records every spelling of every
// scalar name.
std::vector<Scope> read_scopes(const TokenList& tokens, const std::vector<Span>& spans,
                               const Names& names,
                               std::unordered_map<std::string, std::vector<Occurrence>>& spellings) {
  std::vector<Scope> scopes(1);
  scopes[0].title = "the main program";
  size_t current = 0;
  bool in_type = false;
  for (Span s : spans) {
    // A label or line number in front of a statement.
    const TokenKind lead = tokens[s.begin].kind;
    if ((lead == T_LABEL || lead == T_NUMBER) && ++s.begin >= s.end) continue;
    const std::string first = lower_of(tokens[s.begin]);
    if (in_type) {
      in_type = !ends_type(tokens, s);
      continue;
    }
    if (first == "type") {
      in_type = true;
      continue;
    }
    if (first == "data") continue;
    if ((first == "sub" || first == "function") && s.begin + 1 < s.end) {
      Scope proc;
      proc.proc = lower_of(tokens[s.begin + 1]);
      proc.title = (first == "sub" ? "SUB " : "FUNCTION ") + word_of(tokens[s.begin + 1]);
      note_locals(tokens, s, s.begin + 2, proc);
      scopes.push_back(std::move(proc));
      current = scopes.size() - 1;
      continue;
    }
    Scope& scope = scopes[current];
    if (first == "local") note_locals(tokens, s, s.begin + 1, scope);
    for (const Span part : statement_parts(tokens, s)) find_assignments(tokens, part, names, scope);
    for (size_t k = s.begin; k < s.end; ++k) {
      if (tokens[k].kind != T_IDENT) continue;
      const std::string w = lower_of(tokens[k]);
      if (names.procs.count(w)) scope.calls.insert(w);
      if (!is_scalar_word(tokens, k, names)) continue;
      const std::string spelling = word_of(tokens[k]);
      scope.used.insert(spelling);
      auto& list = spellings[w];
      const bool known = std::any_of(list.begin(), list.end(),
                                     [&](const Occurrence& o) { return o.spelling == spelling; });
      if (!known) list.push_back({spelling, tokens[k].line});
    }
    if (current != 0 && ends_procedure(tokens, s)) current = 0;
  }
  return scopes;
}

void warn_case_twins(const std::unordered_map<std::string, std::vector<Occurrence>>& spellings,
                     std::vector<CheckWarning>& out) {
  for (const auto& [lowered, list] : spellings) {
    for (size_t k = 1; k < list.size(); ++k) {
      out.push_back({list[k].line,
                     remark_text(Remark::CASE_TWINS, {list[k].spelling, list[0].spelling})});
    }
  }
}

// A procedure's assignment to a variable that is neither a parameter nor
// LOCAL changes the caller's variable of that name.
void warn_shared_assignments(const std::vector<Scope>& scopes, std::vector<CheckWarning>& out) {
  for (const Scope& proc : scopes) {
    if (proc.proc.empty()) continue;
    for (const auto& [name, line] : proc.assigned) {
      if (proc.locals.count(name)) continue;
      for (const Scope& caller : scopes) {
        if (&caller == &proc || !caller.calls.count(proc.proc) || !caller.used.count(name))
          continue;
        out.push_back(
            {line, remark_text(Remark::SHARED_VARIABLE, {proc.title, name, caller.title})});
        break;
      }
    }
  }
}

}  // namespace

void find_name_traps(const TokenList& tokens, std::vector<CheckWarning>& out) {
  const std::vector<Span> spans = split_statements(tokens);
  const Names names = collect_names(tokens, spans);
  std::unordered_map<std::string, std::vector<Occurrence>> spellings;
  const std::vector<Scope> scopes = read_scopes(tokens, spans, names, spellings);
  warn_case_twins(spellings, out);
  warn_shared_assignments(scopes, out);
}

}  // namespace tarvel
