// The parser cursor, the syntax-error counter and the reserved words.

#include "parser/parser.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/ascii.h"
#include "base/report.h"

namespace tarvel {
namespace {

// The count belongs to the process, not to a Parser, so it carries over from one token list to the
// next until set_syntax_error_count gives it a new value.
int32_t g_syntax_errors = 0;
// Borrowed, not owned, and read whenever a message needs a line, so the Parser must stay alive
// until another cursor or null is set.
const Parser* g_message_cursor = nullptr;

// Words that may not name a variable; they also steer label and implicit
// SUB-call detection. Compared after trimming and lowercasing.
constexpr std::array<std::string_view, 110> RESERVED_WORDS = {
    "pi",        "tau",       "euler",   "epsilon",  "null",       "inf",         "nan",
    "true",      "false",     "and",     "or",       "xor",        "not",         "mod",
    "div",       "to",        "step",    "then",     "else",       "elseif",      "endif",
    "end",       "if",        "for",     "next",     "while",      "wend",        "do",
    "loop",      "until",     "goto",    "gosub",    "return",     "print",       "input",
    "line",      "let",       "dim",     "redim",    "preserve",   "erase",       "swap",
    "inc",       "dec",       "break",   "continue", "cycle",      "select",      "case",
    "is",        "endselect", "endsel",  "push",     "append",     "pop",         "insert",
    "delete",    "sort",      "reverse", "split",    "dict",       "dset",        "ddel",
    "keyremove", "dclear",    "dkeys",   "mat",      "open",       "close",       "seek",
    "kill",      "name",      "as",      "binary",   "output",     "random",      "cls",
    "clear",     "color",     "colour",  "locate",   "at",         "inverse",     "normal",
    "beep",      "bell",      "alert",   "sound",    "playsound",  "sleep",       "wait",
    "pause",     "nop",       "stop",    "system",   "data",       "read",        "restore",
    "type",      "endtype",   "exit",    "import",   "sub",        "endsub",      "function",
    "endfunction", "local",   "call",    "byval",    "byref",
};
static_assert(RESERVED_WORDS.size() == 110);

// Longest reserved word ("endfunction"); longer texts are never reserved.
constexpr size_t MAX_RESERVED_LENGTH = 11;

// Runs at compile time on a copy, because RESERVED_WORDS is constant. The binary search in
// is_reserved_word depends on this order.
constexpr std::array<std::string_view, RESERVED_WORDS.size()> sorted_reserved_words() {
  auto words = RESERVED_WORDS;
  std::sort(words.begin(), words.end());
  return words;
}
constexpr auto SORTED_RESERVED_WORDS = sorted_reserved_words();
// Sorting puts equal words side by side, so one pass over neighbours finds a duplicate, and a
// repeated word stops the build.
static_assert(std::adjacent_find(SORTED_RESERVED_WORDS.begin(), SORTED_RESERVED_WORDS.end()) ==
                  SORTED_RESERVED_WORDS.end(),
              "reserved words are listed once");

// The token kinds in words, for the standard-error copy of "Expected
// token:  N" (the console keeps the number).
constexpr std::array<std::string_view, 18> TOKEN_KIND_WORDS = {
    "a name",          "a number",      "a text in quotes", "an operator", "'('",  "')'",
    "','",             "';'",           "':'",              "'='",         "the end of the line",
    "a label",         "the end of the file", "'{'",        "'}'",   "an operator such as +=",
    "'++' or '--'",    "'#'",
};
static_assert(TOKEN_KIND_WORDS.size() == T_HASH + 1, "one entry per token kind");

std::string token_in_words(const Token& t) {
  if (t.kind == T_NEWLINE || t.kind == T_EOF) return std::string(TOKEN_KIND_WORDS[t.kind]);
  return "'" + t.text + "'";
}

bool is_comparison(const Token& t) {
  if (t.kind == T_EQ) return true;
  return t.kind == T_OP && (t.text == "<" || t.text == ">" || t.text == "<=" || t.text == ">=" ||
                            t.text == "<>" || t.text == "==");
}

// The column of the token at index k, counted from 1: its distance from
// the line feed before it.
int32_t column_of(TokenStream& tokens, int64_t k) {
  for (int64_t j = k; j-- > tokens.first_kept();)
    if (tokens.at(j).kind == T_NEWLINE) return static_cast<int32_t>(tokens.at(k).begin - tokens.at(j).begin);
  return static_cast<int32_t>(tokens.at(k).begin) + 1;
}

// The index of the "(" that the ")" expected at index k would close: the
// nearest one before it on its line that is still open; -1 when none is.
int64_t open_paren_before(TokenStream& tokens, int64_t k) {
  int32_t depth = 0;
  for (int64_t j = k; j-- > tokens.first_kept();) {
    const TokenKind kind = tokens.at(j).kind;
    if (kind == T_NEWLINE || kind == T_COLON) return -1;
    if (kind == T_RPAREN) ++depth;
    if (kind == T_LPAREN && depth-- == 0) return j;
  }
  return -1;
}

// Why the expected token did not come, where the tokens before it show a
// usual cause.
std::string likely_cause(TokenStream& tokens, int64_t k) {
  const Token& got = tokens.at(k);
  if (is_comparison(got)) {
    int32_t depth = 0;
    for (int64_t j = k; j-- > tokens.first_kept();) {
      const TokenKind kind = tokens.at(j).kind;
      if (kind == T_NEWLINE || kind == T_COLON || kind == T_COMMA) break;
      if (kind == T_RPAREN) ++depth;
      if (kind == T_LPAREN && depth-- == 0) break;
      if (depth == 0 && is_comparison(tokens.at(j)))
        return "; comparisons do not chain: write x > 1 AND x < 5, not 1 < x < 5";
    }
  }
  if (k >= tokens.first_kept() + 3 && tokens.at(k - 1).kind == T_RPAREN && tokens.at(k - 2).kind == T_LPAREN &&
      tokens.at(k - 3).kind == T_IDENT) {
    const std::string name(trim_spaces(tokens.at(k - 3).text));
    return "; " + name + "() inside a call is the text \"" + name +
           "\", not a call: write " + name + " without parentheses";
  }
  if (got.kind == T_IDENT && is_reserved_word(got.text))
    return "; " + std::string(trim_spaces(got.text)) +
           " is a statement word and cannot name a variable: choose another name";
  return "";
}

// "Expected token:  N (got 'x')" in words: what was expected, what came,
// and the likely cause.
std::string expected_in_words(const Parser& p, TokenKind kind) {
  TokenStream& tokens = p.tokens;
  const int64_t k = tokens.read_index(p.pos);
  std::string text = "expected " + std::string(TOKEN_KIND_WORDS[kind]);
  if (kind == T_RPAREN) {
    const int64_t open = open_paren_before(tokens, k);
    if (open >= 0) text += " to close the '(' at column " + std::to_string(column_of(tokens, open));
  }
  text += ", got " + token_in_words(tokens.at(k));
  return text + likely_cause(tokens, k);
}

}  // namespace

// ---- Cursor ------------------------------------------------------------------

const Token& peek(const Parser& p, int offset) { return p.tokens.at(static_cast<int64_t>(p.pos) + offset); }

// On a mismatch the cursor stays put, so callers can try one kind after another.
bool match(Parser& p, TokenKind kind) {
  if (peek(p).kind != kind) return false;
  ++p.pos;
  return true;
}

bool match_word(Parser& p, std::string_view word) {
  const Token& t = peek(p);
  if (t.kind != T_IDENT) return false;
  if (!equal_ignoring_case(trim_spaces(t.text), word)) return false;
  ++p.pos;
  return true;
}

// expect: the current token is taken whatever its kind; a wrong kind prints
// "Expected token:  <kind> (got '<text>')" and counts one syntax error.
const Token& expect(Parser& p, TokenKind kind) {
  const Token& t = peek(p);
  if (t.kind != kind) {
    std::string message = "Expected token:  " + std::to_string(static_cast<int>(kind));
    message += " (got '";
    message += t.text;
    message += "')";
    print_parse_message_told(message, expected_in_words(p, kind));
    count_syntax_error();
  }
  if (!p.tokens.past_end(p.pos)) ++p.pos;
  return t;
}

// ---- Syntax-error counter ------------------------------------------------------

int32_t syntax_error_count() { return g_syntax_errors; }
void set_syntax_error_count(int32_t count) { g_syntax_errors = count; }

void count_syntax_error() {
  // A count already pushed past the cap by the uncapped variant stays as it is: 65536 is neither
  // raised nor lowered here.
  if (g_syntax_errors < SYNTAX_ERROR_CAP) ++g_syntax_errors;
}

void count_syntax_error_uncapped() {
  // Stopping at INT32_MAX avoids signed overflow.
  if (g_syntax_errors < INT32_MAX) ++g_syntax_errors;
}

// The line of the token at the message cursor; at the end of the text, the
// line of the token before it.
namespace {
int32_t message_cursor_line() {
  if (!g_message_cursor) return 0;
  const Parser& p = *g_message_cursor;
  const Token& t = peek(p);
  // An error at the end of the text is thus placed on the last real token's line. With pos 0 there
  // is no earlier token, so the end token's own line is used.
  return t.kind == T_EOF && p.pos > 0 ? peek(p, -1).line : t.line;
}
}  // namespace

void set_message_cursor(const Parser* p) { g_message_cursor = p; }

void print_parse_message(std::string_view text) { report_error_at_line(message_cursor_line(), text); }

void print_parse_message_told(std::string_view text, std::string_view told) {
  report_error_told(message_cursor_line(), text, told);
}

void report_syntax_error(std::string_view text) {
  print_parse_message(text);
  count_syntax_error();
}

// ---- Reserved words --------------------------------------------------------------

bool is_reserved_word(std::string_view text) {
  text = trim_spaces(text);
  if (text.empty() || text.size() > MAX_RESERVED_LENGTH) return false;
  char buffer[MAX_RESERVED_LENGTH];
  for (size_t k = 0; k < text.size(); ++k) buffer[k] = lower_char(text[k]);
  std::string_view lowered(buffer, text.size());
  return std::binary_search(SORTED_RESERVED_WORDS.begin(), SORTED_RESERVED_WORDS.end(), lowered);
}

// The span refers to a constant with static storage, so callers may keep it.
std::span<const std::string_view> reserved_words() { return SORTED_RESERVED_WORDS; }

}  // namespace tarvel
