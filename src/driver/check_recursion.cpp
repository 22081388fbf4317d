// --check, recursion without LOCAL: a value that a call of a recursive
// procedure gives a variable is lost only when the same call reads it
// again after a call that can reach the procedure once more (the calls in
// between give the shared variable their own values). A counter that only
// adds, a best score, a "found" flag set before leaving, or a variable
// written and read before the next call are shared on purpose or safely.
//
// The body is read as a rough flow of statements: branches of IF and
// SELECT CASE may be taken or not, loops run their body any number of
// times and go back to their head, and EXIT, RETURN, GOTO and the like end
// the path. For the one variable, each point of the flow has a set of
// states: not given a value by this call, given one, given one and then a
// reaching call happened.

#include <cstdint>

#include "driver/check_tokens.h"
#include "parser/parser.h"

namespace tarvel {
namespace {

enum : uint8_t { UNTOUCHED = 1, WRITTEN = 2, CLOBBERED = 4 };
using States = uint8_t;

struct Flow {
  const TokenList& t;
  const std::vector<Span>& body;
  const std::string& var;       // as written: scalars are case-sensitive
  const NameSet& reaching;      // lower-cased procedures that can call this one again
  bool broken = false;
};

bool is_var(const Flow& f, size_t k) {
  const Token& tok = f.t[k];
  if (tok.kind != T_IDENT || word_of(tok) != f.var) return false;
  if (k > 0 && f.t[k - 1].kind == T_OP && f.t[k - 1].text == ".") return false;
  return !(k + 1 < f.t.size() && (f.t[k + 1].kind == T_LPAREN ||
                                 (f.t[k + 1].kind == T_OP && f.t[k + 1].text == ".")));
}

void read_var(Flow& f, States s) {
  if (s & CLOBBERED) f.broken = true;
}

States call_made(States s) { return (s & WRITTEN) ? static_cast<States>((s & ~WRITTEN) | CLOBBERED) : s; }

// x = x + 1, x += 1, INC x: the value read is the variable's own.
States accumulated(Flow& f, States s) {
  read_var(f, s);
  if (s & CLOBBERED) s = static_cast<States>((s & ~CLOBBERED) | WRITTEN);
  return s;
}

// One simple statement, tokens [b, e): its reads and calls in the order
// they run, then what it stores.
States run_simple(Flow& f, size_t b, size_t e, States s) {
  if (s == 0 || b >= e) return s;
  const TokenList& t = f.t;
  size_t k = b;
  if (is_word(t[k], "let")) ++k;
  if (k >= e) return s;
  const std::string first = lower_of(t[k]);
  enum { NONE, OVERWRITE, ACCUMULATE } store = NONE;
  size_t target = e;  // the token that is stored into, not read
  if (first == "for" && k + 1 < e && is_var(f, k + 1)) {
    store = OVERWRITE;
    target = k + 1;
  } else if ((first == "inc" || first == "dec" || first == "swap") && k + 1 < e) {
    for (size_t j = k + 1; j < e; ++j)
      if (is_var(f, j)) store = ACCUMULATE, target = j;
  } else if (first == "input" || first == "read" || (first == "line" && k + 1 < e && is_word(t[k + 1], "input"))) {
    for (size_t j = k + 1; j < e; ++j)
      if (is_var(f, j)) store = OVERWRITE, target = j;
  } else if (is_var(f, k) && k + 1 < e) {
    if (t[k + 1].kind == T_EQ) {
      store = OVERWRITE;
      for (size_t j = k + 2; j < e; ++j)
        if (is_var(f, j)) store = ACCUMULATE;
    } else if (t[k + 1].kind == T_COMPOUND || t[k + 1].kind == T_INCDEC) {
      store = ACCUMULATE;
    }
    if (store != NONE) target = k;
  }
  // A statement call "name args" or "CALL name(args)" runs after its arguments.
  size_t head = k;
  if (is_word(t[head], "call") && head + 1 < e) ++head;
  const bool statement_call = t[head].kind == T_IDENT && f.reaching.count(lower_of(t[head])) &&
                              !(head + 1 < e && (t[head + 1].kind == T_EQ || t[head + 1].kind == T_COMPOUND));
  // Calls inside expressions end at their ")": what follows is read after them.
  std::vector<size_t> call_ends;
  for (size_t j = k; j < e; ++j) {
    if (statement_call && j == head) continue;
    if (t[j].kind == T_IDENT && j + 1 < e && t[j + 1].kind == T_LPAREN && f.reaching.count(lower_of(t[j])))
      call_ends.push_back(closing_paren(t, j + 1, e));
  }
  for (size_t j = k; j < e; ++j) {
    if (j != target && is_var(f, j)) read_var(f, s);
    for (size_t end : call_ends)
      if (end == j) s = call_made(s);
  }
  if (statement_call) s = call_made(s);
  if (store == OVERWRITE) s = WRITTEN;
  if (store == ACCUMULATE) s = accumulated(f, s);
  return s;
}

bool first_is(const Flow& f, size_t i, std::string_view w) { return is_word(f.t[f.body[i].begin], w); }
bool second_is(const Flow& f, size_t i, std::string_view w) {
  const Span& s = f.body[i];
  return s.begin + 1 < s.end && is_word(f.t[s.begin + 1], w);
}
// The span is the last statement of its line.
bool ends_line(const Flow& f, size_t i) { return f.t[f.body[i].end].kind != T_COLON; }

bool leaves(const Flow& f, size_t i) {
  if (first_is(f, i, "end")) {
    const Span& s = f.body[i];
    return s.begin + 1 == s.end;
  }
  return first_is(f, i, "exit") || first_is(f, i, "return") || first_is(f, i, "goto") ||
         first_is(f, i, "stop") || first_is(f, i, "system") || first_is(f, i, "break") ||
         first_is(f, i, "continue") || first_is(f, i, "cycle");
}

bool closes_block(const Flow& f, size_t i, std::string_view block, std::string_view joined) {
  return first_is(f, i, joined) || (first_is(f, i, "end") && second_is(f, i, block));
}

// Where the THEN of an IF statement is, or the end when it has none.
size_t then_of(const Flow& f, const Span& s) {
  for (size_t k = s.begin; k < s.end; ++k)
    if (is_word(f.t[k], "then")) return k;
  return s.end;
}

States run_list(Flow& f, size_t& i, States s, bool (*stop)(const Flow&, size_t));

// Statement parts [b, e), split at ":" by the spans: a path ends at a part
// that leaves.
States run_parts(Flow& f, const std::vector<Span>& parts, States s) {
  for (const Span& p : parts) {
    if (s == 0) return 0;
    const std::string w = lower_of(f.t[p.begin]);
    s = run_simple(f, p.begin, p.end, s);
    const bool bare_end = w == "end" && p.begin + 1 == p.end;
    if (bare_end || w == "exit" || w == "return" || w == "goto" || w == "stop" || w == "system" ||
        w == "break" || w == "continue" || w == "cycle")
      return 0;
  }
  return s;
}

// IF cond THEN a: b ELSE c: d, all on one line from span i.
States run_line_if(Flow& f, size_t& i, States s) {
  const Span first = f.body[i];
  const size_t then = then_of(f, first);
  s = run_simple(f, first.begin + 1, then, s);  // the condition
  std::vector<Span> branch[2];
  int side = 0;
  auto add = [&](size_t b, size_t e) {
    for (size_t k = b; k < e; ++k)
      if (is_word(f.t[k], "else")) {
        if (k > b) branch[side].push_back({b, k});
        side = 1;
        b = k + 1;
      }
    if (e > b) branch[side].push_back({b, e});
  };
  add(then + 1, first.end);
  while (!ends_line(f, i) && i + 1 < f.body.size()) {
    ++i;
    add(f.body[i].begin, f.body[i].end);
  }
  ++i;
  return static_cast<States>(run_parts(f, branch[0], s) | run_parts(f, branch[1], s));
}

bool ends_if_branch(const Flow& f, size_t i) {
  return first_is(f, i, "elseif") || first_is(f, i, "else") || closes_block(f, i, "if", "endif");
}
bool ends_case(const Flow& f, size_t i) { return first_is(f, i, "case") || closes_block(f, i, "select", "endselect") || first_is(f, i, "endsel"); }
bool ends_for(const Flow& f, size_t i) { return first_is(f, i, "next"); }
bool ends_while(const Flow& f, size_t i) { return first_is(f, i, "wend"); }
bool ends_do(const Flow& f, size_t i) { return first_is(f, i, "loop"); }

// A loop from span i to its closer: the body runs any number of times,
// each time from the loop's head again. FOR runs its body at least once;
// WHILE and DO may skip it.
States run_loop(Flow& f, size_t& i, States s, bool (*stop)(const Flow&, size_t)) {
  const Span head = f.body[i];
  const bool counts_var = first_is(f, i, "for") && head.begin + 1 < head.end && is_var(f, head.begin + 1);
  const bool may_skip = !first_is(f, i, "for");
  s = run_simple(f, head.begin, head.end, s);  // FOR stores its variable; WHILE, DO WHILE test
  States into = s;
  States after = may_skip ? s : 0;
  size_t end = i + 1;
  for (int round = 0; round < 4; ++round) {
    size_t j = i + 1;
    States out = run_list(f, j, into, stop);
    if (j < f.body.size()) {
      const Span closer = f.body[j];
      out = counts_var ? accumulated(f, out)  // NEXT adds the step to the variable
                       : run_simple(f, closer.begin, closer.end, out);  // LOOP WHILE tests
      ++j;
    }
    end = j;
    after |= out;
    const States next = static_cast<States>(into | out);
    if (next == into) break;
    into = next;
  }
  i = end;
  return after;
}

// A block IF or SELECT CASE from span i: one of its branches runs, or none
// when it has no ELSE (or CASE ELSE).
States run_branches(Flow& f, size_t& i, States s, bool is_select) {
  const Span head = f.body[i];
  s = run_simple(f, head.begin + 1, is_select ? head.end : then_of(f, head), s);
  States after = 0;
  bool has_default = false;
  ++i;
  bool (*stop)(const Flow&, size_t) = is_select ? ends_case : ends_if_branch;
  if (!is_select) {  // the THEN branch follows the IF line
    size_t j = i;
    after |= run_list(f, j, s, stop);
    i = j;
  }
  // Statements between SELECT CASE and its first CASE run in no branch.
  while (i < f.body.size()) {
    const bool closes = is_select ? (closes_block(f, i, "select", "endselect") || first_is(f, i, "endsel"))
                                  : closes_block(f, i, "if", "endif");
    if (closes) {
      ++i;
      break;
    }
    States branch = s;
    const Span opener = f.body[i];
    if (first_is(f, i, "elseif")) {
      branch = run_simple(f, opener.begin + 1, then_of(f, opener), s);
    } else if (first_is(f, i, "else") || (is_select && second_is(f, i, "else"))) {
      has_default = true;
      if (!is_select && opener.begin + 1 < opener.end) {
        // ELSE statement on the line of ELSE
        branch = run_simple(f, opener.begin + 1, opener.end, s);
      }
    } else if (is_select && first_is(f, i, "case")) {
      branch = run_simple(f, opener.begin + 1, opener.end, s);
    } else {
      // not a branch opener: statements before the first CASE
      size_t j = i;
      s = run_list(f, j, s, stop);
      i = j;
      continue;
    }
    size_t j = i + 1;
    after |= run_list(f, j, branch, stop);
    i = j;
  }
  return has_default ? after : static_cast<States>(after | s);
}

bool is_line_if(const Flow& f, size_t i) {
  if (!first_is(f, i, "if")) return false;
  const Span& s = f.body[i];
  const size_t then = then_of(f, s);
  return then + 1 < s.end || (then < s.end && !ends_line(f, i));
}

bool closes_loop(const Flow& f, size_t i) { return ends_for(f, i) || ends_while(f, i) || ends_do(f, i); }

// Statements from span i until one that stop accepts (left at i) or the
// end of the body.
States run_list(Flow& f, size_t& i, States s, bool (*stop)(const Flow&, size_t)) {
  while (i < f.body.size()) {
    if (stop && stop(f, i)) return s;
    if (!stop && closes_loop(f, i)) return s;  // a closer without its loop
    if (is_line_if(f, i)) {
      s = run_line_if(f, i, s);
    } else if (first_is(f, i, "if")) {
      s = run_branches(f, i, s, false);
    } else if (first_is(f, i, "select")) {
      s = run_branches(f, i, s, true);
    } else if (first_is(f, i, "for")) {
      s = run_loop(f, i, s, ends_for);
    } else if (first_is(f, i, "while")) {
      s = run_loop(f, i, s, ends_while);
    } else if (first_is(f, i, "do")) {
      s = run_loop(f, i, s, ends_do);
    } else {
      s = run_simple(f, f.body[i].begin, f.body[i].end, s);
      if (leaves(f, i)) s = 0;
      ++i;
    }
  }
  return s;
}

}  // namespace

bool value_crosses_call(const TokenList& tokens, const std::vector<Span>& body, const std::string& var,
                        const NameSet& reaching) {
  Flow f{tokens, body, var, reaching};
  size_t i = 0;
  while (i < body.size() && !f.broken) {
    run_list(f, i, UNTOUCHED, nullptr);
    if (i < body.size()) ++i;  // a NEXT, WEND or LOOP without its loop
  }
  return f.broken;
}

}  // namespace tarvel
