#pragma once
// The parser cursor, the syntax-error counter and the reserved words: the
// primitives every parse routine reads tokens through.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ast/expr.h"
#include "lexer/lexer.h"
#include "lexer/token.h"

namespace tarvel {

// The cursor over the tokens of a text (scanned as it reads them) or of a
// list scanned before. pos never moves backwards.
struct Parser {
  mutable TokenStream tokens;  // peek scans on
  int pos = 0;            // 0-based index of the current token
  int depth = 0;          // depth of the expression tree being built
  bool too_deep = false;  // the current expression passed MAX_EXPR_DEPTH (expr.h)

  explicit Parser(const TokenList& list) : tokens(list) {}
  explicit Parser(std::string_view text) : tokens(text) {}
};

// The token at pos + offset; a negative index reads token 0, an index past
// the end reads the final T_EOF. Never moves the cursor.
const Token& peek(const Parser& p, int offset = 0);
// Takes the current token when it has this kind.
bool match(Parser& p, TokenKind kind);
// Takes the current token when it is a T_IDENT equal to word, ignoring case
// and surrounding spaces.
bool match_word(Parser& p, std::string_view word);
// Takes the current token, whatever it is; on a kind mismatch prints
// "Expected token: " <kind> " (got '" <text> "')" and counts a syntax error.
const Token& expect(Parser& p, TokenKind kind);

// ---- Syntax-error counter ------------------------------------------------

// Counted errors stop at this value (block-matching errors are not capped).
inline constexpr int32_t SYNTAX_ERROR_CAP = 65535;

int32_t syntax_error_count();
void set_syntax_error_count(int32_t count);
// Adds one while the counter is below SYNTAX_ERROR_CAP.
void count_syntax_error();
// Adds one without the cap (block matching).
void count_syntax_error_uncapped();

// Prints one console line in the current colour; standard error learns its
// location from the message cursor's current token.
void print_parse_message(std::string_view text);
// The same, with standard error told another text than the console line
// (the console keeps the language's message, standard error says it in
// words).
void print_parse_message_told(std::string_view text, std::string_view told);
// A message located at a given line (block matching, a statement's start)
// is report_error_at_line (base/report.h).
// The parser whose current token locates parse messages (parse_program
// sets it for the length of the parse; null: no location).
void set_message_cursor(const Parser* p);
// Prints the line and counts one (capped) syntax error.
void report_syntax_error(std::string_view text);

// ---- Reserved words ------------------------------------------------------

// True when the text, trimmed of spaces and lowercased, is a reserved word.
bool is_reserved_word(std::string_view text);
// Every reserved word, lower-case and sorted (listings, editor word lists).
std::span<const std::string_view> reserved_words();

// ---- Expressions ---------------------------------------------------------

// Parses the longest expression at the cursor; may return null after an
// error (the error is already reported).
ExprPtr parse_expression(Parser& p);

}  // namespace tarvel
