#pragma once
// Tokens: the flat list the scanner makes of a whole script. The scanner
// knows no keywords; every word is a T_IDENT and the parser decides what it
// means.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// The numbers are part of the language's messages ("Expected token:  5 ..."),
// so they are fixed.
enum TokenKind : int32_t {
  T_IDENT = 0,      // a word: letter, then letters and digits, optional final $
  T_NUMBER = 1,     // a numeric literal, as written (e.g. 3/4r, 2.5i)
  T_STRING = 2,     // a double-quoted string; text is the decoded content
  T_OP = 3,         // operators, ".", "!" and any stray byte ("!=" is "<>")
  T_LPAREN = 4,     // (
  T_RPAREN = 5,     // )
  T_COMMA = 6,      // ,
  T_SEMI = 7,       // ;
  T_COLON = 8,      // : (statement separator)
  T_EQ = 9,         // = (always one character)
  T_NEWLINE = 10,   // a line feed; text is backslash and n
  T_LABEL = 11,     // a word at line start glued to ":"; text keeps the ":"
  T_EOF = 12,       // end of text; always last, exactly once; empty text
  T_LBRACE = 13,    // {
  T_RBRACE = 14,    // }
  T_COMPOUND = 15,  // += -= *= /= \= ^= &=
  T_INCDEC = 16,    // ++ --
  T_HASH = 17,      // #
};

// The text comes first, so that a token carries no padding (the scan of a
// large script holds millions).
struct Token {
  std::string text;
  TokenKind kind = T_EOF;
  int line = 1;  // line in the expanded script text, counted from 1
  // Where the token was written in the expanded text: its first byte and
  // the byte after its last (a string includes its quotes). Read by the
  // checks that look at the source as written (escapes, columns).
  uint32_t begin = 0;
  uint32_t end = 0;
};

using TokenList = std::vector<Token>;

}  // namespace tarvel
