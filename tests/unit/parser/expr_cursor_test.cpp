/*
 * Checks the small helpers that the parser is built on: looking at tokens, matching and expecting
 * them, counting syntax errors and recognising reserved words. The cursor tests tokenize a short
 * source and watch which calls move p.pos. The error counter is shared by the whole process, so
 * tests that read it first set it to a known value. Messages are caught by the recording console,
 * whose text is taken before recording stops.
 */
#include <gtest/gtest.h>

#include "lexer/lexer.h"
#include "parser/parser.h"
#include "platform/platform.h"

namespace tarvel {
namespace {

TEST(ParserCursor, PeekClampsToTheListEnds) {
  TokenList tokens = tokenize("a b");
  Parser p(tokens);
  EXPECT_EQ(peek(p, -5).text, "a");
  EXPECT_EQ(peek(p, 1).text, "b");
  // The list is a, b, EOF, so offset 2 is the real EOF token and larger offsets are held to it.
  EXPECT_EQ(peek(p, 2).kind, T_EOF);
  EXPECT_EQ(peek(p, 100).kind, T_EOF);
  p.pos = 50;  // advancing past the end is harmless
  EXPECT_EQ(peek(p).kind, T_EOF);
  EXPECT_FALSE(match(p, T_IDENT));
}

TEST(ParserCursor, MatchWordIgnoresCaseButNotKind) {
  TokenList tokens = tokenize("THEN Then then \"then\"");
  Parser p(tokens);
  EXPECT_FALSE(match_word(p, "else"));
  EXPECT_TRUE(match_word(p, "then"));
  EXPECT_TRUE(match_word(p, "THEN"));
  EXPECT_TRUE(match_word(p, "then"));
  EXPECT_FALSE(match_word(p, "then"));  // a string is never a word
  // Only the three successful matches moved the cursor; the failed ones left it in place, here on
  // the string.
  EXPECT_EQ(p.pos, 3);
}

TEST(ParserCursor, ExpectTakesTheTokenEitherWay) {
  TokenList tokens = tokenize(") THEN");
  Parser p(tokens);
  set_syntax_error_count(0);
  platform::recording_console_start();
  EXPECT_EQ(expect(p, T_RPAREN).kind, T_RPAREN);
  // On a mismatch expect() reports the error, yet still consumes and returns the token it found.
  // That is why the cursor ends at 2 after one good and one bad call.
  EXPECT_EQ(expect(p, T_RPAREN).text, "THEN");
  std::string console = platform::recording_console_take();
  platform::recording_console_stop();
  EXPECT_EQ(console, "Expected token:  5 (got 'THEN')\n");
  EXPECT_EQ(syntax_error_count(), 1);
  EXPECT_EQ(p.pos, 2);
}

TEST(ParserCursor, ErrorCounterCapsButStillPrints) {
  // Starting one below the cap, "one" reaches it and "two" is printed without being counted.
  set_syntax_error_count(SYNTAX_ERROR_CAP - 1);
  platform::recording_console_start();
  report_syntax_error("one");
  report_syntax_error("two");
  std::string console = platform::recording_console_take();
  platform::recording_console_stop();
  EXPECT_EQ(console, "one\ntwo\n");
  EXPECT_EQ(syntax_error_count(), SYNTAX_ERROR_CAP);
  count_syntax_error_uncapped();
  EXPECT_EQ(syntax_error_count(), SYNTAX_ERROR_CAP + 1);
}

TEST(ReservedWords, TrimmedAndCaseInsensitive) {
  for (const char* word : {" Step ", "pi", "BYREF", "endfunction", "EndSel", "nop", "Colour"})
    EXPECT_TRUE(is_reserved_word(word)) << word;
  for (const char* word : {"step2", "steps", "", "   ", "left$", "len", "sqr", "x", "endfunctions",
                           "rem"})
    EXPECT_FALSE(is_reserved_word(word)) << word;
}

}  // namespace
}  // namespace tarvel
