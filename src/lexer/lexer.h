#pragma once
// The scanner: script text (after import expansion) to tokens, in one pass.
// It never fails: every byte ends up in a token, a comment or white space.

#include <cstdint>
#include <string_view>

#include "lexer/token.h"

namespace tarvel {

// Scans the whole text; the list always ends with exactly one T_EOF token.
[[nodiscard]] TokenList tokenize(std::string_view text);

// Appends one token (the text is copied) written at bytes [begin, end).
void token_list_append(TokenList& list, TokenKind kind, std::string_view text, int line,
                       uint32_t begin = 0, uint32_t end = 0);

}  // namespace tarvel
