// The scanner. One left-to-right pass with four states: code, string, line
// comment and block comment. It never reports an error.

#include "lexer/lexer.h"

#include <algorithm>
#include <cstddef>

namespace tarvel {
namespace {

// Slots reserved before the first token, so short scripts never regrow.
constexpr size_t INITIAL_TOKEN_CAPACITY = 256;

enum class State { IN_CODE, LINE_COMMENT, BLOCK_COMMENT };

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

struct Scanner {
  std::string_view src;
  size_t i = 0;
  int line = 1;
  bool line_start = true;  // at text start, and after each T_NEWLINE
  size_t token_begin = 0;  // where the token being scanned began
  State state = State::IN_CODE;
  TokenList tokens;

  char at(size_t k) const { return k < src.size() ? src[k] : '\0'; }
  bool has(size_t k) const { return k < src.size(); }

  void add(TokenKind kind, std::string_view text, int token_line) {
    const size_t end = kind == T_NEWLINE ? token_begin + 1 : i;
    token_list_append(tokens, kind, text, token_line, static_cast<uint32_t>(token_begin),
                      static_cast<uint32_t>(end));
    line_start = (kind == T_NEWLINE);
  }
  void newline() {
    token_begin = i;
    add(T_NEWLINE, "\\n", line);
    ++line;
  }

  void step();
  void step_code();
  // Steps until at least one token is made or the text ends (the final
  // T_EOF is then made): true while the text goes on.
  bool scan_some();
  void scan_string();
  void scan_escape(std::string& out);
  void scan_number();
  void scan_word();
  void scan_operator();
};

// The \x escape: "\xHH" reads the leading hex digits of the two bytes after
// the x (value 0 when the first is not a hex digit) and consumes four bytes;
// with fewer than two bytes after the x it is just "x".
void Scanner::scan_escape(std::string& out) {
  char n = src[i + 1];
  switch (n) {
    case 'n': out += '\n'; break;
    case 'r': out += '\r'; break;
    case 't': out += '\t'; break;
    case '0': out += '\0'; break;
    case 'x':
      if (has(i + 3)) {
        int value = 0;
        int high = hex_value(src[i + 2]);
        if (high >= 0) {
          int low = hex_value(src[i + 3]);
          value = low >= 0 ? high * 16 + low : high;
        }
        out += static_cast<char>(value);
        for (size_t k = i; k < i + 4; ++k)
          if (src[k] == '\n') ++line;
        i += 4;
        return;
      }
      out += 'x';
      break;
    default: out += n; break;  // \" \\ and any other byte: the byte itself
  }
  if (n == '\n') ++line;
  i += 2;
}

// "..." with "" for a quote and backslash escapes; a string may span lines
// and an unterminated one runs to the end of the text.
void Scanner::scan_string() {
  int token_line = line;
  std::string out;
  while (i < src.size()) {
    char c = src[i];
    if (c == '"') {
      if (at(i + 1) == '"' && has(i + 1)) {
        out += '"';
        i += 2;
        continue;
      }
      ++i;
      break;
    }
    if (c == '\\' && has(i + 1)) {
      scan_escape(out);
      continue;
    }
    if (c == '\n') ++line;
    out += c;
    ++i;
  }
  add(T_STRING, out, token_line);
}

// Digits with at most one ".", one exponent (e/E, optional sign) and, for
// rationals, one "/" that is kept only when the digits after it end in r/R.
// A final r, i or j (either case) is taken and ends the literal.
void Scanner::scan_number() {
  size_t start = i;
  bool seen_dot = false, seen_exp = false, seen_slash = false;
  while (i < src.size()) {
    char c = src[i];
    if (is_digit(c)) {
      ++i;
    } else if (c == '.' && !seen_dot && !seen_exp && !seen_slash) {
      seen_dot = true;
      ++i;
    } else if ((c == 'e' || c == 'E') && !seen_exp && !seen_slash) {
      seen_exp = true;
      ++i;
      if (at(i) == '+' || at(i) == '-') ++i;
    } else if (c == '/' && !seen_dot && !seen_exp && !seen_slash && is_digit(at(i + 1))) {
      size_t k = i + 1;
      while (is_digit(at(k))) ++k;
      if (at(k) != 'r' && at(k) != 'R') break;
      seen_slash = true;
      ++i;
    } else if (c == 'r' || c == 'R' || c == 'i' || c == 'I' || c == 'j' || c == 'J') {
      ++i;
      break;
    } else {
      break;
    }
  }
  add(T_NUMBER, src.substr(start, i - start), line);
}

// A word, optionally ending in one "$". REM starts a comment; a word at line
// start glued to ":" is a label.
void Scanner::scan_word() {
  size_t start = i;
  while (i < src.size() && (is_letter(src[i]) || is_digit(src[i]))) ++i;
  if (at(i) == '$' && has(i)) ++i;
  std::string_view word = src.substr(start, i - start);
  if (word.size() == 3 && (word[0] | 0x20) == 'r' && (word[1] | 0x20) == 'e' &&
      (word[2] | 0x20) == 'm') {
    state = State::LINE_COMMENT;
    return;
  }
  if (line_start && has(i) && src[i] == ':') {
    std::string label(word);
    label += ':';
    ++i;
    add(T_LABEL, label, line);
    return;
  }
  add(T_IDENT, word, line);
}

// Operators and punctuation; the two-character form wins when it matches.
void Scanner::scan_operator() {
  char c = src[i];
  char n = at(i + 1);
  bool more = has(i + 1);
  // The scanner moves past the operator first, so that the token ends
  // after it.
  auto one = [&](TokenKind kind) {
    i += 1;
    add(kind, src.substr(i - 1, 1), line);
  };
  auto two = [&](TokenKind kind, std::string_view text) {
    i += 2;
    add(kind, text, line);
  };
  switch (c) {
    case '(': return one(T_LPAREN);
    case ')': return one(T_RPAREN);
    case '{': return one(T_LBRACE);
    case '}': return one(T_RBRACE);
    case ',': return one(T_COMMA);
    case ';': return one(T_SEMI);
    case ':': return one(T_COLON);
    case '#': return one(T_HASH);
    case '=': return one(T_EQ);
    case '+':
      if (more && n == '+') return two(T_INCDEC, "++");
      if (more && n == '=') return two(T_COMPOUND, "+=");
      return one(T_OP);
    case '-':
      if (more && n == '-') return two(T_INCDEC, "--");
      if (more && n == '=') return two(T_COMPOUND, "-=");
      return one(T_OP);
    case '*':
      if (more && n == '*') return two(T_OP, "**");
      if (more && n == '=') return two(T_COMPOUND, "*=");
      return one(T_OP);
    case '/':
    case '\\':
    case '^':
    case '&':
      if (more && n == '=') return two(T_COMPOUND, src.substr(i, 2));
      return one(T_OP);
    case '<':
      if (more && (n == '>' || n == '=')) return two(T_OP, src.substr(i, 2));
      return one(T_OP);
    case '>':
      if (more && n == '=') return two(T_OP, ">=");
      return one(T_OP);
    case '!':
      if (more && n == '=') return two(T_OP, "<>");
      if (more && n == '"') {  // !"..." is an ordinary string
        ++i;
        return;
      }
      return one(T_OP);
    default: return one(T_OP);  // ".", "%" and any other byte
  }
}

void Scanner::step_code() {
  token_begin = i;
  char c = src[i];
  char n = at(i + 1);
  if (c == '\r' || c == ' ' || c == '\t') {
    ++i;
  } else if (c == '\n') {
    newline();
    ++i;
  } else if (c == '/' && n == '\'' && has(i + 1)) {
    state = State::BLOCK_COMMENT;
    i += 2;
  } else if (c == '\'') {
    state = State::LINE_COMMENT;
    ++i;
  } else if (c == '"') {
    ++i;
    scan_string();
  } else if (is_digit(c) || (c == '.' && is_digit(n))) {
    scan_number();
  } else if (is_letter(c)) {
    scan_word();
  } else {
    scan_operator();
  }
}

void Scanner::step() {
  char c = src[i];
  switch (state) {
    case State::IN_CODE: step_code(); return;
    case State::LINE_COMMENT:
      if (c == '\n') {
        state = State::IN_CODE;
        newline();
      }
      ++i;
      return;
    case State::BLOCK_COMMENT:
      if (c == '\'' && at(i + 1) == '/' && has(i + 1)) {
        state = State::IN_CODE;
        i += 2;
        return;
      }
      if (c == '\n') newline();
      ++i;
      return;
  }
}

bool Scanner::scan_some() {
  while (tokens.empty() && i < src.size()) step();
  if (!tokens.empty()) return true;
  token_begin = i;
  add(T_EOF, "", line);
  return false;
}

void token_list_append(TokenList& list, TokenKind kind, std::string_view text, int line,
                       uint32_t begin, uint32_t end) {
  list.push_back(Token{std::string(text), kind, line, begin, end});
}

TokenList tokenize(std::string_view text) {
  Scanner s;
  s.src = text;
  s.tokens.reserve(INITIAL_TOKEN_CAPACITY);
  while (s.i < s.src.size()) s.step();
  s.token_begin = s.i;
  s.add(T_EOF, "", s.line);
  return std::move(s.tokens);
}

// ---- TokenStream ---------------------------------------------------------------

TokenStream::TokenStream(std::string_view text) : scanner_(std::make_unique<Scanner>()) {
  scanner_->src = text;
}

TokenStream::TokenStream(const TokenList& tokens) : held_(tokens.begin(), tokens.end()) {
  for (size_t k = 0; k < held_.size(); ++k)
    if (held_[k].kind == T_NEWLINE) line_feeds_.push_back(static_cast<int64_t>(k));
}

TokenStream::~TokenStream() = default;

void TokenStream::scan_to(int64_t index) {
  while (scanner_ && index >= first_ + static_cast<int64_t>(held_.size())) {
    const bool more = scanner_->scan_some();
    for (Token& t : scanner_->tokens) {
      if (t.kind == T_NEWLINE) line_feeds_.push_back(first_ + static_cast<int64_t>(held_.size()));
      held_.push_back(std::move(t));
    }
    scanner_->tokens.clear();
    if (!more) scanner_.reset();
  }
}

int64_t TokenStream::read_index(int64_t index) {
  scan_to(index);
  return std::clamp<int64_t>(index, first_, first_ + static_cast<int64_t>(held_.size()) - 1);
}

const Token& TokenStream::at(int64_t index) { return held_[static_cast<size_t>(read_index(index) - first_)]; }

bool TokenStream::past_end(int64_t index) {
  scan_to(index);
  return index >= first_ + static_cast<int64_t>(held_.size());
}

void TokenStream::forget_lines_before(int64_t index) {
  // The last line feed before index is kept; every token before it goes.
  while (line_feeds_.size() >= 2 && line_feeds_[1] < index) line_feeds_.pop_front();
  if (line_feeds_.empty() || line_feeds_.front() >= index) return;
  while (first_ < line_feeds_.front()) {
    held_.pop_front();
    ++first_;
  }
}

}  // namespace tarvel
