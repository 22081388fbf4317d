#pragma once
// The scanner: script text (after import expansion) to tokens, in one pass.
// It never fails: every byte ends up in a token, a comment or white space.

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>

#include "lexer/token.h"

namespace tarvel {

// Scans the whole text; the list always ends with exactly one T_EOF token.
[[nodiscard]] TokenList tokenize(std::string_view text);

// Appends one token (the text is copied) written at bytes [begin, end).
void token_list_append(TokenList& list, TokenKind kind, std::string_view text, int line,
                       uint32_t begin = 0, uint32_t end = 0);

struct Scanner;

// The tokens of a text as a reader asks for them: scanned on demand and
// forgotten, a line at a time, once the reader says it will not look back
// at them. A parse of a large script so holds the tokens of the line it is
// in, not those of the whole text. Tokens are counted from the text's
// first, as in the list tokenize makes; a token stays where it is (a
// reference to it holds) until it is forgotten.
class TokenStream {
 public:
  // Scans text, which must outlive the stream.
  explicit TokenStream(std::string_view text);
  // The tokens of a list scanned before (copied).
  explicit TokenStream(const TokenList& tokens);
  TokenStream(const TokenStream&) = delete;
  TokenStream& operator=(const TokenStream&) = delete;
  ~TokenStream();

  // The token at index, scanned if need be; past the end, the final T_EOF.
  // index must not be below first_kept().
  const Token& at(int64_t index);
  // The index of the token at(index) reads: index itself, or that of the
  // final T_EOF past the end.
  int64_t read_index(int64_t index);
  // Whether index is past the final T_EOF.
  bool past_end(int64_t index);
  // The first token still held.
  int64_t first_kept() const { return first_; }
  // Forgets the tokens of the lines before the one the token at index is
  // in, keeping the line feed that ends the line before it, so that a look
  // back along the line always meets a T_NEWLINE or the text's first token.
  void forget_lines_before(int64_t index);

 private:
  // Scans until the token at index is held or the text has ended.
  void scan_to(int64_t index);

  std::unique_ptr<Scanner> scanner_;  // null once the final T_EOF is held
  std::deque<Token> held_;
  int64_t first_ = 0;                 // the index of held_.front()
  std::deque<int64_t> line_feeds_;    // indexes of the T_NEWLINE tokens held
};

}  // namespace tarvel
