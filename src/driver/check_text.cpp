// The traps of texts and operators: texts ordered with < or >, a text and
// a number joined with + or &, chained comparisons, backslashes that make
// escapes, texts that run over a line end, and statement words used as
// variables.

#include <string>

#include "base/ascii.h"
#include "base/remarks.h"
#include "driver/check_tokens.h"
#include "parser/parser.h"

namespace tarvel {
namespace {

// The token that ends the operand before op (a name, a literal, or the ")"
// of a call): is it a text? A call is one when its name ends with "$".
bool is_text_operand(const ScriptView& v, size_t k, bool before) {
  const TokenList& t = v.tokens;
  const Token& tok = t[k];
  if (tok.kind == T_STRING) return true;
  if (tok.kind == T_IDENT) {
    if (is_reserved_word(tok.text)) return false;
    if (!before && k + 1 < t.size() && t[k + 1].kind == T_OP && t[k + 1].text == ".") return false;
    const std::string w = lower_of(tok);
    return w.ends_with('$') || v.text_vars.count(w);
  }
  if (!before || tok.kind != T_RPAREN) return false;
  int32_t depth = 0;
  for (size_t j = k + 1; j-- > 0;) {
    if (t[j].kind == T_RPAREN) ++depth;
    if (t[j].kind == T_LPAREN && --depth == 0)
      return j > 0 && t[j - 1].kind == T_IDENT && lower_of(t[j - 1]).ends_with('$');
    if (ends_statement(t[j])) return false;
  }
  return false;
}

// A number literal, or a plain variable that holds numbers.
bool is_number_operand(const ScriptView& v, size_t k, bool before) {
  const TokenList& t = v.tokens;
  const Token& tok = t[k];
  if (tok.kind == T_NUMBER) return true;
  if (tok.kind != T_IDENT || is_reserved_word(tok.text)) return false;
  const std::string w = lower_of(tok);
  if (w.ends_with('$') || v.text_vars.count(w) || v.records.count(w) || v.procs.count(w)) return false;
  if (before) return k == 0 || t[k - 1].kind != T_OP || t[k - 1].text != ".";
  return k + 1 < t.size() && t[k + 1].kind != T_LPAREN &&
         !(t[k + 1].kind == T_OP && t[k + 1].text == ".");
}

std::string statement_text(const ScriptView& v, size_t from, size_t to) {
  const TokenList& t = v.tokens;
  return std::string(v.text.substr(t[from].begin, t[to].end - t[from].begin));
}

const char* flipped(std::string_view op) {
  if (op == "<") return ">";
  if (op == ">") return "<";
  if (op == "<=") return ">=";
  return "<=";
}

// a < b < c: the parser stops at the second comparison.
void check_chain(const ScriptView& v, Span s, size_t k, std::vector<CheckWarning>& out) {
  const TokenList& t = v.tokens;
  if (k < s.begin + 3 || !is_ordering(t[k - 2]) || t[k - 3].kind == T_RPAREN ||
      t[k - 1].kind == T_RPAREN || k + 1 >= s.end)
    return;
  const std::string mid = word_of(t[k - 1]);
  const std::string fix = mid + " " + flipped(t[k - 2].text) + " " + word_of(t[k - 3]) +
                          " AND " + mid + " " + t[k].text + " " + word_of(t[k + 1]);
  out.push_back({t[k].line, remark_text(Remark::CHAINED_COMPARISON,
                                        {statement_text(v, k - 3, k + 1), fix})});
}

// The operators that bind more tightly than NOT: after one, the word NOT
// is a name.
bool binds_tighter_than_not(const Token& t, bool in_condition) {
  static constexpr std::string_view kTighter[] = {"<>", "<", ">",  "<=", ">=", "==", "=", "&",
                                                  "+",  "-", "*",  "/",  "\\", "%",  "^", "**"};
  if (t.kind == T_EQ) return in_condition;  // elsewhere it may be the assignment's
  if (t.kind == T_IDENT) return is_word(t, "mod") || is_word(t, "div");
  if (t.kind != T_OP) return false;
  for (std::string_view op : kTighter)
    if (t.text == op) return true;
  return false;
}

// 1 + NOT x, IF a = NOT b: NOT is taken only where a comparison could start.
void check_not(const ScriptView& v, Span s, Span condition, size_t k, std::vector<CheckWarning>& out) {
  const TokenList& t = v.tokens;
  if (k == s.begin || !is_word(t[k], "not")) return;
  const Token& before = t[k - 1];
  if (!binds_tighter_than_not(before, k - 1 >= condition.begin && k - 1 < condition.end)) return;
  const std::string op = before.kind == T_IDENT ? upper_case(word_of(before)) : std::string(before.text);
  out.push_back({t[k].line, remark_text(Remark::NOT_AFTER_OPERATOR, {op})});
}

// The condition of IF, ELSEIF, WHILE, DO WHILE/UNTIL or LOOP WHILE/UNTIL:
// tokens [from, to) of the statement, where "=" compares; empty when the
// statement has none.
Span condition_of(const ScriptView& v, Span s) {
  const TokenList& t = v.tokens;
  size_t k = s.begin;
  if ((t[k].kind == T_LABEL || t[k].kind == T_NUMBER) && ++k >= s.end) return {k, k};
  const std::string first = lower_of(t[k]);
  if ((first == "do" || first == "loop") && k + 1 < s.end &&
      (is_word(t[k + 1], "while") || is_word(t[k + 1], "until")))
    return {k + 2, s.end};
  if (first != "if" && first != "elseif" && first != "while") return {k, k};
  size_t end = k + 1;
  while (end < s.end && !is_word(t[end], "then")) ++end;
  return {k + 1, end};
}

// IF a$ = 5: a text and a number are compared as texts.
void check_equality(const ScriptView& v, Span condition, size_t k, std::vector<CheckWarning>& out) {
  const TokenList& t = v.tokens;
  if (k <= condition.begin || k + 1 >= condition.end) return;
  const bool is_eq = t[k].kind == T_EQ || (t[k].kind == T_OP && t[k].text == "<>");
  if (!is_eq || t[k + 1].kind == T_EQ) return;  // "==" is one comparison: look at its second "="
  const size_t right = k + 1;
  const size_t left = k - 1 > condition.begin && t[k - 1].kind == T_EQ ? k - 2 : k - 1;
  const bool mixed = (is_text_operand(v, left, true) && is_number_operand(v, right, false)) ||
                     (is_text_operand(v, right, false) && is_number_operand(v, left, true));
  if (!mixed) return;
  const bool equal = t[k].kind == T_EQ;
  const bool number_right = is_number_operand(v, right, false) && !is_number_operand(v, left, true);
  const Token& number = t[number_right ? right : left];
  const Token& text = t[number_right ? left : right];
  // A number's text is empty, so it equals "" and nothing else.
  const bool empty = text.kind == T_STRING && text.text.empty();
  const char* always = equal == empty ? "true" : "false";
  const auto stored =
      number.kind == T_IDENT ? v.text_stored.find(lower_of(number)) : v.text_stored.end();
  if (stored != v.text_stored.end()) {
    out.push_back({t[k].line, remark_text(Remark::TEXT_STORED_AS_NUMBER,
                                          {word_of(number), stored->second,
                                           std::string("this ") + (equal ? "=" : "<>") +
                                               " with a text is always " + always,
                                           or_declare(v, lower_of(number), word_of(number))})});
    return;
  }
  out.push_back({t[k].line, remark_text(Remark::TEXT_EQUALS_NUMBER,
                                        {equal ? "=" : "<>", always,
                                         empty ? "" : " unless the text is empty"})});
}

void check_operator(const ScriptView& v, Span s, size_t k, std::vector<CheckWarning>& out) {
  const TokenList& t = v.tokens;
  const Token& op = t[k];
  if (k == s.begin || k + 1 >= s.end) return;
  const bool text_left = is_text_operand(v, k - 1, true);
  const bool text_right = is_text_operand(v, k + 1, false);
  if (is_ordering(op)) {
    if (is_word(t[k - 1], "is")) return;  // CASE IS < "m" orders texts
    if (text_left && text_right) {
      const bool always = op.text.size() == 2;
      out.push_back({op.line, remark_text(Remark::TEXTS_ORDERED,
                                          {op.text, always ? "true" : "false"})});
    } else if (text_left || text_right) {
      out.push_back({op.line, remark_text(Remark::TEXT_ORDERED, {op.text})});
    }
    check_chain(v, s, k, out);
    return;
  }
  if (op.kind != T_OP || (op.text != "+" && op.text != "&")) return;
  const bool mixed = (text_left && is_number_operand(v, k + 1, false)) ||
                     (text_right && is_number_operand(v, k - 1, true));
  if (mixed) out.push_back({op.line, remark_text(Remark::TEXT_PLUS_NUMBER, {op.text})});
}

// The escapes a text literal makes, as the scanner reads them.
struct Escapes {
  std::string made;   // "\t makes a tab, \n makes a line feed"
  std::string fixed;  // the literal with each backslash doubled
  bool unknown = false;  // \d and the like: the backslash is dropped
  bool quote = false;    // \" makes a quote instead of ending the text
};

Escapes read_escapes(std::string_view raw) {
  static constexpr std::pair<char, std::string_view> kMade[] = {
      {'n', "a line feed"}, {'r', "a carriage return"}, {'t', "a tab"},
      {'0', "a zero byte"}, {'x', "a byte given in hex"}, {'"', "a quote"}};
  Escapes e;
  for (size_t i = 0; i < raw.size(); ++i) {
    e.fixed += raw[i];
    if (raw[i] != '\\' || i + 1 >= raw.size()) continue;
    const char c = raw[i + 1];
    if (c == '\\') {
      e.fixed += raw[++i];
      continue;
    }
    e.fixed += '\\';
    std::string what = std::string("\\") + c + " makes ";
    bool known = false;
    for (const auto& [letter, words] : kMade)
      if (letter == c) {
        what += words;
        known = true;
      }
    if (!known) {
      what += std::string("\"") + c + "\" (the backslash is dropped)";
      e.unknown = true;
    }
    e.quote = e.quote || c == '"';
    if (!e.made.empty()) e.made += ", ";
    e.made += what;
  }
  return e;
}

// The literal as written, from its opening quote to its closing one.
std::string_view raw_literal(const ScriptView& v, const Token& t) {
  return v.text.substr(t.begin, t.end - t.begin);
}

// Backslashes in a path ("C:\temp\new.txt") or before a letter that makes
// no escape: the text is not what was written.
void check_escapes(const ScriptView& v, const Token& t, std::vector<CheckWarning>& out) {
  const std::string_view raw = raw_literal(v, t);
  if (raw.find('\\') == std::string_view::npos || raw.find('\n') != std::string_view::npos) return;
  const Escapes e = read_escapes(raw);
  if (e.made.empty()) return;
  const bool path = raw.find(":\\") != std::string_view::npos ||
                    (raw.find(' ') == std::string_view::npos &&
                     raw.find('.', raw.rfind('\\')) != std::string_view::npos);
  if (!path && !e.unknown) return;
  out.push_back({t.line, remark_text(Remark::ESCAPES, {raw, e.made, e.fixed})});
}

int32_t column_in_text(const ScriptView& v, size_t offset) {
  const size_t line_start = v.text.rfind('\n', offset == 0 ? 0 : offset - 1);
  return static_cast<int32_t>(line_start == std::string_view::npos ? offset + 1
                                                                   : offset - line_start);
}

// A text literal that goes on past the end of its line.
void check_unclosed(const ScriptView& v, const Token& t, std::vector<CheckWarning>& out) {
  const std::string_view raw = raw_literal(v, t);
  const size_t feed = raw.find('\n');
  if (feed == std::string_view::npos) return;
  size_t lines = 0;
  for (char c : raw) lines += c == '\n';
  const bool closed = raw.size() >= 2 && raw.back() == '"';
  std::string end = closed ? "its closing quote is " + std::to_string(lines) +
                                 (lines == 1 ? " line" : " lines") + " further down, at column " +
                                 std::to_string(column_in_text(v, t.end - 1))
                           : std::string("it runs to the end of the file");
  const size_t quote = raw.find("\\\"");
  if (quote != std::string_view::npos && quote < feed)
    end += "; the \\\" at column " + std::to_string(column_in_text(v, t.begin + quote)) +
           " makes a quote instead of ending the text (write \\\\ for a backslash)";
  out.push_back({t.line, remark_text(Remark::UNCLOSED_TEXT,
                                     {std::to_string(column_in_text(v, t.begin)), end})});
}

// name = 5, line = 3, FOR step = ...: a reserved word where a variable goes.
void check_reserved_target(const ScriptView& v, Span s, std::vector<CheckWarning>& out) {
  const TokenList& t = v.tokens;
  size_t k = s.begin;
  if (t[k].kind == T_LABEL && ++k >= s.end) return;
  // FOR step = ..., LET name = ...; but "for = 1" and "let = 1" name FOR and LET.
  if ((is_word(t[k], "for") || is_word(t[k], "let")) && k + 1 < s.end && t[k + 1].kind == T_IDENT) ++k;
  if (k + 1 >= s.end || t[k].kind != T_IDENT || !is_reserved_word(t[k].text)) return;
  TokenKind next = t[k + 1].kind;
  if (next == T_LPAREN) {  // name(1) = 3: an element of an array named by a statement word
    const size_t close = closing_paren(t, k + 1, s.end);
    next = close + 1 < s.end ? t[close + 1].kind : T_NEWLINE;
    // IF (p < q) = 1 THEN ...: a condition that starts with a bracket.
    if (is_word(t[k], "if") || is_word(t[k], "elseif"))
      for (size_t j = close + 1; j < s.end; ++j)
        if (is_word(t[j], "then")) return;
  }
  if (next != T_EQ && next != T_COMPOUND && next != T_INCDEC) return;
  std::string word = word_of(t[k]);
  upper_in_place(word);
  const bool text = k + 2 < s.end && t[k + 2].kind == T_STRING;
  const std::string other = text ? lower_of(t[k]) + "$" : "my" + lower_of(t[k]);
  out.push_back({t[k].line, remark_text(Remark::RESERVED_AS_VARIABLE, {word, other})});
}

}  // namespace

// After the first unclosed text every quote is the other way round, so
// only the first one is told.
void find_text_traps(const ScriptView& v, std::vector<CheckWarning>& out) {
  bool unclosed = false;
  for (const Span& s : v.spans) {
    check_reserved_target(v, s, out);
    const Span condition = condition_of(v, s);
    for (size_t k = s.begin; k < s.end; ++k) {
      const Token& t = v.tokens[k];
      if (k >= condition.begin && k < condition.end) check_equality(v, condition, k, out);
      if (t.kind == T_STRING) {
        check_escapes(v, t, out);
        if (!unclosed) {
          const size_t before = out.size();
          check_unclosed(v, t, out);
          unclosed = out.size() > before;
        }
      } else if (t.kind == T_OP) {
        check_operator(v, s, k, out);
      } else if (t.kind == T_IDENT) {
        check_not(v, s, condition, k, out);
      }
    }
  }
}

}  // namespace tarvel
