// The trap of arguments evaluated twice: a FUNCTION call (and MAX, MIN,
// SUM and AVG) evaluates its first three arguments once before it looks at
// the name and again when it passes them, so a call inside those arguments
// runs twice. That only shows when the call has an effect: it prints,
// reads, changes a variable of the program, draws a random number or reads
// a key; or when a FUNCTION passes a call of itself in its own arguments,
// which doubles the time at every level of the recursion.

#include <string>
#include <unordered_map>
#include <vector>

#include "base/ascii.h"
#include "base/remarks.h"
#include "driver/check_tokens.h"
#include "eval/builtins.h"
#include "parser/parser.h"

namespace tarvel {
namespace {

// Statements whose second run shows: output, input, files, sound, waits,
// and the array statements that add, remove or reorder.
constexpr std::pair<std::string_view, std::string_view> kEffectWords[] = {
    {"print", "PRINT"},   {"input", "INPUT"},   {"line", "LINE INPUT"}, {"read", "READ"},
    {"restore", "RESTORE"}, {"swap", "SWAP"},   {"push", "PUSH"},       {"append", "APPEND"},
    {"pop", "POP"},       {"insert", "INSERT"}, {"delete", "DELETE"},   {"reverse", "REVERSE"},
    {"open", "OPEN"},     {"close", "CLOSE"},   {"seek", "SEEK"},       {"kill", "KILL"},
    {"name", "NAME"},     {"cls", "CLS"},       {"locate", "LOCATE"},   {"at", "AT"},
    {"color", "COLOR"},   {"colour", "COLOUR"}, {"inverse", "INVERSE"}, {"normal", "NORMAL"},
    {"beep", "BEEP"},     {"bell", "BELL"},     {"alert", "ALERT"},     {"sound", "SOUND"},
    {"playsound", "PLAYSOUND"}, {"sleep", "SLEEP"}, {"wait", "WAIT"},   {"pause", "PAUSE"},
};

// The built-in calls that evaluate their arguments again themselves.
bool evaluates_again(std::string_view lowered) {
  return lowered == "max" || lowered == "min" || lowered == "sum" || lowered == "avg";
}

// Most arguments evaluated before a call looks at its name.
constexpr int32_t kArgumentsEvaluatedFirst = 3;

// One SUB or FUNCTION: its body and the names that are its own.
struct Body {
  std::string name;  // lower-cased
  std::vector<Span> spans;
  NameSet locals;  // parameters, LOCAL names, the FUNCTION's own name
};

std::unordered_map<std::string, Body> bodies_of(const ScriptView& v) {
  const TokenList& t = v.tokens;
  std::unordered_map<std::string, Body> bodies;
  Body* open = nullptr;
  for (const Span& s : v.spans) {
    const bool opens = is_word(t[s.begin], "sub") || is_word(t[s.begin], "function");
    if (opens && s.begin + 1 < s.end) {
      open = &bodies[lower_of(t[s.begin + 1])];
      open->name = lower_of(t[s.begin + 1]);
      open->locals.insert(open->name);
      for (size_t k = s.begin + 2; k < s.end; ++k)
        if (t[k].kind == T_IDENT && !is_reserved_word(t[k].text) && !is_word(t[k - 1], "as"))
          open->locals.insert(lower_of(t[k]));
      continue;
    }
    if (!open) continue;
    if (is_word(t[s.begin], "endsub") || is_word(t[s.begin], "endfunction") ||
        (is_word(t[s.begin], "end") && s.begin + 1 < s.end &&
         (is_word(t[s.begin + 1], "sub") || is_word(t[s.begin + 1], "function")))) {
      open = nullptr;
      continue;
    }
    if (is_word(t[s.begin], "local"))
      for (size_t k = s.begin + 1; k < s.end; ++k)
        if (t[k].kind == T_IDENT && !is_reserved_word(t[k].text) && !is_word(t[k - 1], "as"))
          open->locals.insert(lower_of(t[k]));
    open->spans.push_back(s);
  }
  return bodies;
}

// INC v / DEC v, v = v + 1, v += 1, v++, a(i) = a(i) + 1 on a name that is
// not the procedure's own: a change that a second run makes again.
std::string changed_twice(const TokenList& t, Span s, const Body& body) {
  size_t k = s.begin;
  if (t[k].kind == T_LABEL && ++k >= s.end) return {};
  if (is_word(t[k], "let")) ++k;
  const bool inc = is_word(t[k], "inc") || is_word(t[k], "dec");
  if (inc) ++k;
  if (k >= s.end || t[k].kind != T_IDENT || is_reserved_word(t[k].text)) return {};
  const std::string name = lower_of(t[k]);
  if (body.locals.count(name)) return {};
  if (inc) return word_of(t[k]) + " changes twice";
  size_t op = k + 1;
  if (op < s.end && t[op].kind == T_LPAREN) op = closing_paren(t, op, s.end) + 1;
  while (op + 1 < s.end && t[op].kind == T_OP && t[op].text == ".") op += 2;
  if (op >= s.end) return {};
  if (t[op].kind == T_COMPOUND || t[op].kind == T_INCDEC) return word_of(t[k]) + " changes twice";
  if (t[op].kind != T_EQ) return {};
  for (size_t r = op + 1; r < s.end; ++r)
    if (t[r].kind == T_IDENT && lower_of(t[r]) == name) return word_of(t[k]) + " changes twice";
  return {};
}

// What a second run of a call of name shows, or empty: the effect of a
// built-in at k, or of a procedure as found so far.
std::string call_effect(const TokenList& t, size_t k, size_t end,
                        const std::unordered_map<std::string, std::string>& effects) {
  const std::string w = lower_of(t[k]);
  const bool parens = k + 1 < end && t[k + 1].kind == T_LPAREN;
  if (w == "rnd") return "one more random number is drawn";
  if (w == "mxrnd" && parens) return "its matrix gets new random numbers";
  // INKEY$() right inside a call's parentheses is the text "inkey$".
  if (w == "inkey$" && parens && !(k + 2 < end && t[k + 2].kind == T_RPAREN))
    return "one more key is read, and the first is lost";
  const auto effect = effects.find(w);
  if (effect == effects.end() || find_builtin(w) >= 0) return {};
  return effect->second;
}

// The effect a run of the body shows, or empty.
std::string body_effect(const ScriptView& v, const Body& body,
                        const std::unordered_map<std::string, std::string>& effects) {
  const TokenList& t = v.tokens;
  for (const Span& s : body.spans) {
    std::string changed = changed_twice(t, s, body);
    if (!changed.empty()) return changed;
    for (size_t k = s.begin; k < s.end; ++k) {
      if (t[k].kind != T_IDENT) continue;
      for (const auto& [word, shown] : kEffectWords)
        if (is_word(t[k], word)) return "its " + std::string(shown) + " runs twice";
      if (lower_of(t[k]) == body.name) continue;
      std::string effect = call_effect(t, k, s.end, effects);
      if (!effect.empty()) return effect;
    }
  }
  return {};
}

// The effect of each procedure, following the calls it makes until
// nothing more is learnt.
std::unordered_map<std::string, std::string> procedure_effects(
    const ScriptView& v, const std::unordered_map<std::string, Body>& bodies) {
  std::unordered_map<std::string, std::string> effects;
  for (bool changed = true; changed;) {
    changed = false;
    for (const auto& [name, body] : bodies) {
      if (effects.count(name)) continue;
      std::string effect = body_effect(v, body, effects);
      if (effect.empty()) continue;
      effects.emplace(name, std::move(effect));
      changed = true;
    }
  }
  return effects;
}

std::string written(const ScriptView& v, size_t from, size_t to) {
  const TokenList& t = v.tokens;
  return std::string(v.text.substr(t[from].begin, t[to].end - t[from].begin));
}

// The call or name at k as written: name(...) or name.
std::string call_text(const ScriptView& v, size_t k, size_t end) {
  const TokenList& t = v.tokens;
  if (k + 1 < end && t[k + 1].kind == T_LPAREN) return written(v, k, closing_paren(t, k + 1, end));
  return word_of(t[k]);
}

struct Context {
  const ScriptView& v;
  const std::unordered_map<std::string, std::string>& effects;
  std::string inside;  // the procedure whose body is read, lower-cased
};

// The first call with an effect among tokens [from, to), as a warning.
bool check_argument(const Context& c, const std::string& callee, size_t from, size_t to,
                    std::vector<CheckWarning>& out) {
  const TokenList& t = c.v.tokens;
  for (size_t k = from; k < to; ++k) {
    if (t[k].kind != T_IDENT) continue;
    const std::string w = lower_of(t[k]);
    if (w == c.inside && w == lower_case(callee) && k + 1 < to && t[k + 1].kind == T_LPAREN &&
        find_builtin(w) < 0) {
      out.push_back({t[k].line, remark_text(Remark::ARGUMENT_RECURSION,
                                            {word_of(t[k]), call_text(c.v, k, to)})});
      return true;
    }
    const std::string effect = call_effect(t, k, to, c.effects);
    if (effect.empty()) continue;
    const auto proc = c.v.procs.find(lower_case(callee));
    std::string who = "FUNCTION " + callee;
  if (proc == c.v.procs.end()) {
    who = callee;
    upper_in_place(who);
  }
    const std::string culprit = call_text(c.v, k, to);
    out.push_back({t[k].line, remark_text(Remark::ARGUMENT_TWICE, {who, culprit, effect})});
    return true;
  }
  return false;
}

// name(a, b, c ...) at k in an expression: its first three arguments.
void check_call(const Context& c, Span s, size_t k, std::vector<CheckWarning>& out) {
  const TokenList& t = c.v.tokens;
  const std::string name = lower_of(t[k]);
  const auto proc = c.v.procs.find(name);
  const bool function = proc != c.v.procs.end() && proc->second.is_function && find_builtin(name) < 0;
  if (!function && !evaluates_again(name)) return;
  const size_t close = closing_paren(t, k + 1, s.end);
  size_t from = k + 2;
  int32_t depth = 0;
  int32_t index = 0;
  const std::string callee = function ? proc->second.display : word_of(t[k]);
  for (size_t j = k + 2; j <= close && index < kArgumentsEvaluatedFirst; ++j) {
    if (t[j].kind == T_LPAREN) ++depth;
    if (t[j].kind == T_RPAREN && j != close) --depth;
    if (j != close && (t[j].kind != T_COMMA || depth != 0)) continue;
    if (check_argument(c, callee, from, j, out)) return;
    from = j + 1;
    ++index;
  }
}

// The first word of a statement: a call there is a SUB call or CALL, whose
// arguments are evaluated once.
bool calls_once(const TokenList& t, Span s, size_t k) {
  if (k == s.begin) return true;
  if (is_word(t[k - 1], "call")) return true;
  return k == s.begin + 1 && (t[s.begin].kind == T_LABEL || t[s.begin].kind == T_NUMBER);
}

}  // namespace

void find_effect_traps(const ScriptView& v, std::vector<CheckWarning>& out) {
  const TokenList& t = v.tokens;
  const auto bodies = bodies_of(v);
  const auto effects = procedure_effects(v, bodies);
  Context c{v, effects, {}};
  for (const Span& s : v.spans) {
    const std::string first = lower_of(t[s.begin]);
    if (first == "sub" || first == "function") {
      c.inside = s.begin + 1 < s.end ? lower_of(t[s.begin + 1]) : std::string();
      continue;
    }
    if (first == "endsub" || first == "endfunction" ||
        (first == "end" && s.begin + 1 < s.end &&
         (is_word(t[s.begin + 1], "sub") || is_word(t[s.begin + 1], "function"))))
      c.inside.clear();
    if (first == "declare" || first == "data" || first == "dim" || first == "redim") continue;
    for (size_t k = s.begin; k + 1 < s.end; ++k)
      if (t[k].kind == T_IDENT && t[k + 1].kind == T_LPAREN && !calls_once(t, s, k))
        check_call(c, s, k, out);
  }
}

}  // namespace tarvel
