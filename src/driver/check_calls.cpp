// The traps of calls and names: a SUB called with parentheses before its
// definition, a SUB used as a value, name() inside a call, a call with too
// few or too many arguments, and names defined nowhere (with the closest
// name that is defined).

#include <string>

#include "base/remarks.h"
#include "driver/check_tokens.h"
#include "eval/builtins.h"
#include "parser/parser.h"

namespace tarvel {
namespace {

// The arguments between the "(" at open and its ")": commas at depth one,
// plus one unless the list is empty.
int32_t argument_count(const TokenList& t, size_t open, size_t close) {
  if (close == open + 1) return 0;
  int32_t count = 1;
  int32_t depth = 0;
  for (size_t k = open; k < close; ++k) {
    if (t[k].kind == T_LPAREN) ++depth;
    if (t[k].kind == T_RPAREN) --depth;
    if (t[k].kind == T_COMMA && depth == 1) ++count;
  }
  return count;
}

// Arguments of a statement call "name a, b" (no parentheses around them).
int32_t bare_argument_count(const TokenList& t, size_t from, size_t end) {
  if (from >= end) return 0;
  int32_t count = 1;
  int32_t depth = 0;
  for (size_t k = from; k < end; ++k) {
    if (t[k].kind == T_LPAREN) ++depth;
    if (t[k].kind == T_RPAREN) --depth;
    if (t[k].kind == T_COMMA && depth == 0) ++count;
  }
  return count;
}

// "1 argument", "2 arguments", "no arguments".
std::string count_of(size_t n, std::string_view what) {
  if (n == 0) return "no " + std::string(what) + "s";
  return std::to_string(n) + " " + std::string(what) + (n == 1 ? "" : "s");
}

// "the last one is", "the last 2 are": the n arguments past the ones read,
// or "it is", "they are" when none is read.
std::string the_rest(size_t n, size_t given) {
  if (n == given) return n == 1 ? "it is" : "they are";
  return n == 1 ? "the last one is" : "the last " + std::to_string(n) + " are";
}

// A parameter without an argument starts as 0, or as the empty text when
// its name ends with "$": "the missing h gets 0 and t$ gets the empty text".
std::string missing_parameters(const std::vector<std::string>& params, size_t given) {
  std::string text = "the missing ";
  for (size_t i = given; i < params.size(); ++i) {
    if (i > given) text += i + 1 == params.size() ? " and " : ", ";
    text += params[i] + " gets " + (params[i].ends_with('$') ? "the empty text" : "0");
  }
  return text;
}

void check_count(const ProcInfo& p, int32_t given, int32_t line, std::vector<CheckWarning>& out) {
  const size_t n = static_cast<size_t>(given);
  if (n == p.params.size()) return;
  out.push_back({line, remark_text(Remark::PROC_ARGUMENT_COUNT,
                                   {p.is_function ? "FUNCTION" : "SUB", p.display,
                                    count_of(p.params.size(), "parameter"), count_of(n, "argument"),
                                    n < p.params.size()
                                        ? missing_parameters(p.params, n)
                                        : the_rest(n - p.params.size(), n) + " ignored"})});
}

std::vector<std::string> keys_of(const NameSet& set) { return {set.begin(), set.end()}; }

std::vector<std::string> statement_words(const ScriptView& v) {
  std::vector<std::string> words;
  for (std::string_view w : reserved_words()) words.emplace_back(w);
  for (const auto& [name, p] : v.procs)
    if (!p.is_function) words.push_back(p.display);
  return words;
}

std::vector<std::string> value_names(const ScriptView& v) {
  std::vector<std::string> names = keys_of(v.arrays);
  for (int32_t i = 0; i < builtin_count(); ++i)
    for (std::string_view n : builtin_def(i).names)
      if (!n.empty()) names.emplace_back(n);
  for (const auto& [name, p] : v.procs)
    if (p.is_function) names.push_back(p.display);
  return names;
}

// Statement words and built-in functions are shown in capitals, as the
// guide writes them: "did you mean PRINT?".
std::string did_you_mean(std::string_view name, const std::vector<std::string>& candidates) {
  std::string best = closest_name(name, candidates);
  if (best.empty()) return {};
  if (is_reserved_word(best) || find_builtin(best) >= 0)
    for (char& c : best) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return "; did you mean " + best + "?";
}

// A statement that starts with a name: a SUB call unless it assigns.
void check_statement_call(const ScriptView& v, Span s, std::vector<CheckWarning>& out) {
  const TokenList& t = v.tokens;
  size_t k = s.begin;
  if (t[k].kind == T_LABEL || t[k].kind == T_NUMBER) ++k;
  const bool call_word = k < s.end && is_word(t[k], "call");
  if (call_word) ++k;
  if (k >= s.end || t[k].kind != T_IDENT || is_reserved_word(t[k].text)) return;
  const std::string name = lower_of(t[k]);
  const TokenKind next = k + 1 < s.end ? t[k + 1].kind : T_NEWLINE;
  if (next == T_EQ || next == T_COMPOUND || next == T_INCDEC ||
      (next == T_OP && t[k + 1].text == "."))
    return;
  size_t close = k;
  if (next == T_LPAREN) {
    close = closing_paren(t, k + 1, s.end);
    if (close + 1 < s.end && !call_word) return;  // a(1) = 2, a(1).x = 2
  }
  const auto proc = v.procs.find(name);
  if (proc == v.procs.end()) {
    if (find_builtin(name) >= 0 || v.arrays.count(name)) return;
    out.push_back({t[k].line, remark_text(Remark::UNDEFINED_SUB,
                                          {word_of(t[k]), did_you_mean(name, statement_words(v))})});
    return;
  }
  if (next == T_LPAREN && !call_word && proc->second.line > t[k].line && !proc->second.is_function)
    out.push_back({t[k].line, remark_text(Remark::SUB_PARENS_BEFORE_DEFINITION,
                                          {proc->second.display})});
  const int32_t given = next == T_LPAREN ? argument_count(t, k + 1, close)
                                         : bare_argument_count(t, k + 1, s.end);
  check_count(proc->second, given, t[k].line, out);
}

// LEN(n), LEFT$(n, 2): a text function given a number literal or a
// numeric variable as its text reads the empty text.
void check_text_argument(const ScriptView& v, size_t k, size_t close, std::vector<CheckWarning>& out) {
  const TokenList& t = v.tokens;
  static constexpr std::string_view kTakesText[] = {"len",   "left$", "right$", "mid$",  "slice$",
                                                    "ucase$", "lcase$", "trim$", "ltrim$", "rtrim$",
                                                    "asc",   "replace$"};
  const std::string name = lower_of(t[k]);
  bool takes = false;
  for (std::string_view f : kTakesText) takes = takes || f == name;
  const size_t arg = k + 2;
  if (!takes || arg + 1 > close || (t[arg + 1].kind != T_COMMA && arg + 1 != close)) return;
  const Token& a = t[arg];
  bool number = a.kind == T_NUMBER;
  if (a.kind == T_IDENT && !is_reserved_word(a.text)) {
    const std::string w = lower_of(a);
    // A parameter counts as an array too, unless a call stores a text in it.
    const bool array = v.arrays.count(w) && (v.dimmed.count(w) || !v.text_stored.count(w));
    number = !w.ends_with('$') && !v.text_vars.count(w) && !v.records.count(w) &&
             !v.procs.count(w) && !array && find_builtin(w) < 0;
  }
  if (!number) return;
  const bool counts = name == "len" || name == "asc";
  const auto stored = a.kind == T_IDENT ? v.text_stored.find(lower_of(a)) : v.text_stored.end();
  if (stored != v.text_stored.end()) {
    out.push_back({t[k].line, remark_text(Remark::TEXT_STORED_AS_NUMBER,
                                          {word_of(a), stored->second,
                                           word_of(t[k]) + " gives " +
                                               (counts ? "0" : "the empty text"),
                                           or_declare(v, lower_of(a), word_of(a))})});
    return;
  }
  out.push_back({t[k].line, remark_text(Remark::NUMBER_FOR_TEXT,
                                        {word_of(t[k]), word_of(a), counts ? "0" : "the empty text",
                                         t[arg + 1].kind == T_COMMA ? ", ..." : ""})});
}

// LEN(a$, b$), LEFT$(s$, 1, 2): the arguments past those a built-in reads
// are dropped (past the third not even evaluated).
void check_surplus(const Token& name, const BuiltinDef& def, int32_t given,
                   std::vector<CheckWarning>& out) {
  const std::string lowered = lower_of(name);
  const auto most = static_cast<size_t>(def.max_args);
  const auto count = static_cast<size_t>(given);
  const bool optional = def.max_args > def.min_args && most > 0;
  const std::string takes = (optional ? "at most " : "") + count_of(most, "argument");
  const bool part = lowered == "left$" || lowered == "right$";
  const char* hint = part ? "; MID$(text, start, count) takes a piece from anywhere in a text" : "";
  out.push_back({name.line, remark_text(Remark::BUILTIN_TOO_MANY_ARGUMENTS,
                                        {word_of(name), takes, count_of(count, "argument"),
                                         the_rest(count - most, count), hint})});
}

// name(args) in an expression: a built-in, a FUNCTION or an array.
void check_value_call(const ScriptView& v, Span s, size_t k, std::vector<CheckWarning>& out) {
  const TokenList& t = v.tokens;
  const std::string name = lower_of(t[k]);
  const size_t close = closing_paren(t, k + 1, s.end);
  const int32_t given = argument_count(t, k + 1, close);
  if (name == "tab" || name == "spc") return;  // PRINT's own
  const int32_t row = find_builtin(name);
  if (row >= 0) {
    const BuiltinDef& def = builtin_def(row);
    if (given < def.min_args && close < s.end) {
      const std::string needs = (def.max_args > def.min_args ? "at least " : "") +
                                count_of(static_cast<size_t>(def.min_args), "argument");
      const char* gives = def.kind == BuiltinKind::TEXT ? "the empty text" : "0";
      out.push_back({t[k].line, remark_text(Remark::BUILTIN_ARGUMENT_COUNT,
                                            {word_of(t[k]), needs,
                                             count_of(static_cast<size_t>(given), "argument"),
                                             gives})});
    }
    if (given > def.max_args && close < s.end)
      check_surplus(t[k], def, given, out);
    if (close < s.end) check_text_argument(v, k, close, out);
    return;
  }
  const auto proc = v.procs.find(name);
  if (proc != v.procs.end()) {
    if (!proc->second.is_function) {
      out.push_back({t[k].line, remark_text(Remark::SUB_AS_VALUE, {proc->second.display})});
      return;
    }
    if (close < s.end) check_count(proc->second, given, t[k].line, out);
    return;
  }
  if (v.arrays.count(name) || v.assigned.count(name)) return;
  const std::string hint = did_you_mean(name, value_names(v));
  out.push_back({t[k].line, remark_text(Remark::UNDEFINED_FUNCTION, {word_of(t[k]), hint})});
}

// f(name()) : the parser passes the text "name", as it does for an array.
void check_empty_parens(const ScriptView& v, size_t k, std::vector<CheckWarning>& out) {
  const TokenList& t = v.tokens;
  const std::string name = lower_of(t[k]);
  if (v.dimmed.count(name)) return;
  const auto proc = v.procs.find(name);
  const bool callable = find_builtin(name) >= 0 || (proc != v.procs.end() && proc->second.is_function);
  if (!callable) return;
  const std::string written = word_of(t[k]);
  out.push_back({t[k].line, remark_text(Remark::EMPTY_PARENS_IN_CALL, {written})});
}

// GOTO/GOSUB/THEN label: the parser reports a missing label; say which one
// was meant.
void check_jump(const ScriptView& v, size_t k, std::vector<CheckWarning>& out) {
  const TokenList& t = v.tokens;
  const Token& target = t[k];
  if (target.kind != T_IDENT || v.labels.count(lower_of(target))) return;
  const std::string best = closest_name(word_of(target), keys_of(v.labels));
  if (best.empty()) return;
  out.push_back({target.line, remark_text(Remark::UNDEFINED_LABEL, {word_of(target), best})});
}

// Inside a call's parentheses: the token before is "(" or "," of a call.
bool inside_call(const TokenList& t, size_t k, size_t begin) {
  if (k == begin) return false;
  const TokenKind before = t[k - 1].kind;
  return before == T_LPAREN || before == T_COMMA;
}

// The first word of a statement, after a label or line number.
bool starts_statement(const TokenList& t, Span s, size_t k) {
  if (k == s.begin) return true;
  return k == s.begin + 1 && (t[s.begin].kind == T_LABEL || t[s.begin].kind == T_NUMBER);
}

// Statements whose name(...) are declarations, not calls.
bool declares(std::string_view first) {
  return first == "dim" || first == "redim" || first == "erase" || first == "local";
}

}  // namespace

void find_call_traps(const ScriptView& v, std::vector<CheckWarning>& out) {
  const TokenList& t = v.tokens;
  for (const Span& s : v.spans) {
    const std::string first = lower_of(t[s.begin]);
    if (first == "sub" || first == "function" || first == "declare" || first == "data") continue;
    check_statement_call(v, s, out);
    for (size_t k = s.begin; k < s.end; ++k) {
      if (t[k].kind != T_IDENT) continue;
      if ((is_word(t[k], "goto") || is_word(t[k], "gosub")) && k + 1 < s.end)
        check_jump(v, k + 1, out);
      const bool parens = k + 1 < s.end && t[k + 1].kind == T_LPAREN;
      if (!parens || is_reserved_word(t[k].text) || starts_statement(t, s, k)) continue;
      if (is_word(t[k - 1], "call") || (t[k - 1].kind == T_OP && t[k - 1].text == ".")) continue;
      if (k + 2 < s.end && t[k + 2].kind == T_RPAREN && inside_call(t, k, s.begin)) {
        check_empty_parens(v, k, out);
        continue;
      }
      if (declares(first)) continue;
      check_value_call(v, s, k, out);
    }
  }
}

}  // namespace tarvel
