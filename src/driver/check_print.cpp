// The trap of PRINT USING with several items and a format of several
// fields: every item starts the format again, so only its first field is
// ever used and the items do not fill the fields one after another.

#include <optional>
#include <string>
#include <vector>

#include "base/remarks.h"
#include "driver/check_tokens.h"
#include "parser/parser.h"
#include "text/print_using.h"

namespace tarvel {
namespace {

// The most items for which the warning writes out the fix in full.
constexpr size_t kMostItemsShown = 4;

// PRINT's item forms that write no value: TAB(n), SPC(n), COLOR(fg, bg).
bool is_layout_item(const TokenList& t, size_t k, size_t end) {
  if (k + 1 >= end || t[k + 1].kind != T_LPAREN) return false;
  const std::string w = lower_of(t[k]);
  return w == "tab" || w == "spc" || w == "space" || w == "color" || w == "colour";
}

// The value items after "USING format;", as written.
std::vector<std::string> value_items(const ScriptView& v, size_t from, size_t end) {
  const TokenList& t = v.tokens;
  std::vector<std::string> items;
  size_t k = from;
  while (k < end && !is_word(t[k], "else")) {
    if (t[k].kind == T_SEMI || t[k].kind == T_COMMA) {
      ++k;
      continue;
    }
    const size_t first = k;
    int32_t depth = 0;
    for (; k < end; ++k) {
      if (t[k].kind == T_LPAREN) ++depth;
      if (t[k].kind == T_RPAREN) --depth;
      if (depth == 0 && (t[k].kind == T_SEMI || t[k].kind == T_COMMA || is_word(t[k], "else")))
        break;
    }
    if (!is_layout_item(t, first, end))
      items.emplace_back(v.text.substr(t[first].begin, t[k - 1].end - t[first].begin));
  }
  return items;
}

// The value of a text variable that is only ever given one text literal
// (fmt$ = "##.## ##.##"); nullopt when it is given anything else.
std::optional<std::string> literal_of(const ScriptView& v, const std::string& name) {
  const TokenList& t = v.tokens;
  std::optional<std::string> literal;
  for (const Span& s : v.spans) {
    size_t k = s.begin;
    if (t[k].kind == T_LABEL && ++k >= s.end) continue;
    if (is_word(t[k], "let") || is_word(t[k], "const")) ++k;
    const std::string first = lower_of(t[s.begin]);
    if (first == "input" || first == "line" || first == "read" || first == "swap" ||
        first == "local" || first == "for" || first == "split" || first == "dim")
      for (size_t j = s.begin + 1; j < s.end; ++j)
        if (t[j].kind == T_IDENT && lower_of(t[j]) == name) return std::nullopt;
    if (k + 1 >= s.end || t[k].kind != T_IDENT || lower_of(t[k]) != name) continue;
    const TokenKind next = t[k + 1].kind;
    if (next != T_EQ && next != T_COMPOUND && next != T_INCDEC) continue;
    if (next != T_EQ || k + 3 != s.end || t[k + 2].kind != T_STRING) return std::nullopt;
    if (literal && *literal != t[k + 2].text) return std::nullopt;
    literal = t[k + 2].text;
  }
  return literal;
}

// The format as the statement writes it: a text literal, or a variable
// given one text literal.
std::optional<std::string> format_of(const ScriptView& v, const Token& t) {
  if (t.kind == T_STRING) return t.text;
  if (t.kind != T_IDENT || is_reserved_word(t.text)) return std::nullopt;
  return literal_of(v, lower_of(t));
}

// A format piece written back as a text literal.
std::string literal_text(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + '"';
}

// Where the part of the format for item i + 1 begins: after the first blank
// of the literal text between fields i and i + 1, else at field i + 1.
size_t piece_start(const std::string& format, const std::vector<UsingField>& fields, size_t i) {
  const size_t blank = format.find(' ', fields[i].end);
  return blank < fields[i + 1].begin ? blank + 1 : fields[i + 1].begin;
}

// One PRINT USING per item, each with its part of the format, when the
// items and the fields match one to one.
std::string fix_of(const std::string& format, const std::vector<UsingField>& fields,
                   const std::vector<std::string>& items, std::string_view head) {
  if (items.size() != fields.size() || items.size() > kMostItemsShown)
    return "write one PRINT USING per item, each with its own format";
  std::string fix = "write one PRINT USING per item, as in ";
  for (size_t i = 0; i < items.size(); ++i) {
    const size_t from = i == 0 ? 0 : piece_start(format, fields, i - 1);
    const size_t to = i + 1 < fields.size() ? piece_start(format, fields, i) : format.size();
    if (i > 0) fix += " : ";
    fix += std::string(head) + " USING " +
           literal_text(std::string_view(format).substr(from, to - from)) + "; " + items[i];
    if (i + 1 < items.size()) fix += ";";
  }
  return fix;
}

void check_using(const ScriptView& v, Span s, size_t k, std::vector<CheckWarning>& out) {
  const TokenList& t = v.tokens;
  if (k + 2 >= s.end || t[k + 2].kind != T_SEMI) return;
  const std::optional<std::string> format = format_of(v, t[k + 1]);
  if (!format) return;
  const std::vector<UsingField> fields = using_fields(*format);
  if (fields.size() < 2) return;
  const std::vector<std::string> items = value_items(v, k + 3, s.end);
  if (items.size() < 2) return;
  // PRINT or PRINT #n, as the statement begins.
  size_t print = k;
  while (print > s.begin && !is_word(t[print], "print")) --print;
  const std::string head(v.text.substr(t[print].begin, t[k - 1].end - t[print].begin));
  const Token& f = t[k + 1];
  const std::string written = f.kind == T_STRING
                                  ? std::string(v.text.substr(f.begin, f.end - f.begin))
                                  : word_of(f) + " (" + literal_text(*format) + ")";
  out.push_back({f.line, remark_text(Remark::USING_RESTARTS,
                                     {written, std::to_string(fields.size()),
                                      fix_of(*format, fields, items, head)})});
}

}  // namespace

void find_print_traps(const ScriptView& v, std::vector<CheckWarning>& out) {
  const TokenList& t = v.tokens;
  for (const Span& s : v.spans)
    for (size_t k = s.begin + 1; k < s.end; ++k) {
      if (!is_word(t[k], "using")) continue;
      size_t print = k;
      while (print > s.begin && !is_word(t[print], "print")) --print;
      if (!is_word(t[print], "print") || (print > s.begin && is_word(t[print - 1], "mat"))) continue;
      check_using(v, s, k, out);
    }
}

}  // namespace tarvel
