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

#include "base/ascii.h"
#include "base/remarks.h"
#include "driver/check_tokens.h"
#include "eval/builtins.h"
#include "parser/parser.h"

namespace tarvel {
namespace {

// The main program or one SUB/FUNCTION body.
struct Scope {
  std::string title;                                  // "the main program", "SUB greet"
  std::string proc;                                   // lower-cased procedure name; empty for main
  std::vector<std::pair<std::string, int32_t>> assigned;  // scalar name, first line assigning it
  NameSet locals;                                     // LOCAL names and parameters
  NameSet used;                                       // scalar names read or written
  NameSet calls;                                      // lower-cased procedures called
  NameSet overwritten;  // assigned a value that does not read the variable itself
  // For each procedure called inside FOR loops: the loops' variables.
  std::unordered_map<std::string, NameSet> calls_in_loops;
  std::vector<std::string> open_loops;  // FOR variables while reading the scope
  std::vector<Span> body;               // a procedure's statements, labels left out
};

// What the first pass learns about the whole script.
struct Names {
  NameSet procs;      // lower-cased SUB/FUNCTION names
  NameSet called;     // lower-cased names ever followed by "(": arrays and functions
  NameSet not_scalar; // lower-cased TYPE, dictionary and label names
};

Names collect_names(const TokenList& tokens, const std::vector<Span>& spans) {
  Names names;
  for (const Span& s : spans) {
    const Token& first = tokens[s.begin];
    if (first.kind == T_LABEL) {
      std::string label = word_of(first);
      if (label.ends_with(':')) label.pop_back();
      names.not_scalar.insert(lower_case(label));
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
    if (i + 1 >= s.end || !is_scalar_word(tokens, i + 1, names)) return;
    note_assigned(scope, tokens[i + 1]);
    if (w == "for") scope.overwritten.insert(word_of(tokens[i + 1]));
    return;
  }
  if (w == "input" || w == "line" || w == "read" || w == "swap") {
    for (size_t k = i + 1; k < s.end; ++k) {
      const bool indexed = k + 1 < s.end && tokens[k + 1].kind == T_LPAREN;
      if (indexed || !is_scalar_word(tokens, k, names)) continue;
      note_assigned(scope, tokens[k]);
      scope.overwritten.insert(word_of(tokens[k]));
    }
    return;
  }
  if (!is_scalar_word(tokens, i, names)) return;
  size_t k = i + 1;
  while (k + 1 < s.end && tokens[k].kind == T_OP && tokens[k].text == ".") k += 2;  // p.x = ...
  if (k >= s.end || (tokens[k].kind != T_EQ && tokens[k].kind != T_COMPOUND &&
                     tokens[k].kind != T_INCDEC))
    return;
  note_assigned(scope, tokens[i]);
  if (tokens[k].kind != T_EQ) return;  // x += 1, x++: adds to what it holds
  const std::string name = word_of(tokens[i]);
  for (size_t r = k + 1; r < s.end; ++r)
    if (tokens[r].kind == T_IDENT && word_of(tokens[r]) == name) return;  // x = x + 1
  scope.overwritten.insert(name);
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
    if (current != 0 && !ends_procedure(tokens, s)) scope.body.push_back(s);
    if (first == "local") note_locals(tokens, s, s.begin + 1, scope);
    if (first == "for" && s.begin + 1 < s.end) scope.open_loops.push_back(word_of(tokens[s.begin + 1]));
    if (first == "next" && !scope.open_loops.empty()) scope.open_loops.pop_back();
    for (const Span part : statement_parts(tokens, s)) find_assignments(tokens, part, names, scope);
    for (size_t k = s.begin; k < s.end; ++k) {
      if (tokens[k].kind != T_IDENT) continue;
      const std::string w = lower_of(tokens[k]);
      const bool result = k == s.begin && k + 1 < s.end && tokens[k + 1].kind == T_EQ;
      if (names.procs.count(w) && !result) {  // "f = value" sets a FUNCTION's result
        scope.calls.insert(w);
        for (const std::string& loop : scope.open_loops) scope.calls_in_loops[w].insert(loop);
      }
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

// Whether the scope can reach the procedure through the calls of the scopes.
bool reaches(const std::vector<Scope>& scopes, const Scope& from, const std::string& proc) {
  std::vector<const Scope*> todo{&from};
  NameSet seen;
  while (!todo.empty()) {
    const Scope* s = todo.back();
    todo.pop_back();
    for (const std::string& callee : s->calls) {
      if (callee == proc) return true;
      if (!seen.insert(callee).second) continue;
      for (const Scope& other : scopes)
        if (other.proc == callee) todo.push_back(&other);
    }
  }
  return false;
}

// The procedures whose call can lead back to the procedure: itself and
// those that reach it.
NameSet reaching_procedures(const std::vector<Scope>& scopes, const Scope& proc) {
  NameSet out{proc.proc};
  for (const Scope& other : scopes)
    if (!other.proc.empty() && reaches(scopes, other, proc.proc)) out.insert(other.proc);
  return out;
}

// Shared variables are how procedures and the main program share state,
// and a counter or total that a procedure only adds to is meant to be
// shared. What breaks is a variable a procedure gives a new value while
// the caller still needs its own: the variable of a FOR loop that is
// running the call, or a work variable of a procedure that calls itself,
// which it reads again after a call that can change it.
void warn_shared_assignments(const TokenList& tokens, const std::vector<Scope>& scopes,
                             std::vector<CheckWarning>& out) {
  for (const Scope& proc : scopes) {
    if (proc.proc.empty()) continue;
    const bool recursive = reaches(scopes, proc, proc.proc);
    const NameSet reaching = recursive ? reaching_procedures(scopes, proc) : NameSet{};
    for (const auto& [name, line] : proc.assigned) {
      if (proc.locals.count(name) || !proc.overwritten.count(name)) continue;
      if (recursive) {
        if (value_crosses_call(tokens, proc.body, name, reaching))
          out.push_back({line, remark_text(Remark::RECURSION_SHARES, {proc.title, name})});
        continue;
      }
      for (const Scope& caller : scopes) {
        const auto loops = caller.calls_in_loops.find(proc.proc);
        if (&caller == &proc || loops == caller.calls_in_loops.end() || !loops->second.count(name))
          continue;
        out.push_back(
            {line, remark_text(Remark::SHARED_VARIABLE, {proc.title, name, caller.title})});
        break;
      }
    }
  }
}

// A scalar read somewhere and given a value nowhere, close to the name of
// one that is: a misspelling that reads as 0 or the empty text.
void warn_misspelled_variables(const ScriptView& view,
                               const std::unordered_map<std::string, std::vector<Occurrence>>& spellings,
                               std::vector<CheckWarning>& out) {
  std::vector<std::string> known;
  for (const auto& [lowered, list] : spellings)
    if (view.assigned.count(lowered)) known.push_back(list[0].spelling);
  for (const auto& [lowered, list] : spellings) {
    if (view.assigned.count(lowered) || view.arrays.count(lowered)) continue;
    const std::string best = closest_name(lowered, known);
    if (best.empty()) continue;
    out.push_back({list[0].line, remark_text(Remark::UNDEFINED_VARIABLE,
                                             {list[0].spelling,
                                              lowered.ends_with('$') ? "the empty text" : "0",
                                              best})});
  }
}

}  // namespace

void find_name_traps(const ScriptView& view, std::vector<CheckWarning>& out) {
  const TokenList& tokens = view.tokens;
  const std::vector<Span>& spans = view.spans;
  const Names names = collect_names(tokens, spans);
  std::unordered_map<std::string, std::vector<Occurrence>> spellings;
  const std::vector<Scope> scopes = read_scopes(tokens, spans, names, spellings);
  warn_case_twins(spellings, out);
  warn_shared_assignments(tokens, scopes, out);
  warn_misspelled_variables(view, spellings, out);
}

}  // namespace tarvel
