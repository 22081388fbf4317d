/*
 * Compares what the lexer makes of short source texts with the expected tokens, written as one
 * compact string so that kinds, texts and order are checked together. String contents and line
 * numbers have their own tables, since the compact form would hide zero bytes and positions. The
 * stream tests then take the list from tokenize as the reference for TokenStream, which is read by
 * token index and can drop lines already used. The random tests use fixed seeds, so a failing
 * round comes back on the next run.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lexer/lexer.h"

namespace tarvel {
namespace {

// Compact form of a token list: "KIND:text" per token, space separated,
// without the final EOF (checked separately).
std::string kind_name(TokenKind k) {
  // Indexed by the value of TokenKind, so the order must follow the enum. A kind inserted in the
  // enum needs its name at the same place here.
  static const char* const names[] = {"ID", "NUM", "STR", "OP", "(", ")", ",", ";", ":", "EQ",
                                      "NL", "LABEL", "EOF", "{", "}", "CMP", "INC", "#"};
  return names[k];
}

std::string show(const TokenList& list) {
  std::string out;
  // Written as i + 1 < size because size() - 1 would wrap around to a huge number on an empty
  // list.
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    const Token& t = list[i];
    if (!out.empty()) out += ' ';
    out += kind_name(t.kind);
    // Only these kinds show their text; for the others the kind says it all. A label's text
    // includes its colon, hence LABEL:CLS: in the table.
    if (t.kind == T_IDENT || t.kind == T_NUMBER || t.kind == T_STRING || t.kind == T_OP ||
        t.kind == T_LABEL || t.kind == T_COMPOUND || t.kind == T_INCDEC)
      out += ":" + t.text;
  }
  return out;
}

struct LexCase {
  const char* source;
  const char* tokens;
};

TEST(Lexer, TokenTable) {
  // Several rows differ by one detail. A name is a label only at the start of a line with the
  // colon right behind it, so "CLS : PRINT" has none and "x: y: z" has one. A fraction is one
  // token only with whole numbers and the r suffix: 3/4r is one, while 3/4 and 1.5/2r are three
  // each. Line feeds inside a block comment still give NL tokens, even when the comment is never
  // closed.
  const LexCase cases[] = {
      {"", ""},
      {"a==b", "ID:a EQ EQ ID:b"},
      {"x != 3", "ID:x OP:<> NUM:3"},
      {"CLS: PRINT 1", "LABEL:CLS: ID:PRINT NUM:1"},
      {"CLS : PRINT 1", "ID:CLS : ID:PRINT NUM:1"},
      {"x = 1\nStart: y", "ID:x EQ NUM:1 NL LABEL:Start: ID:y"},
      {"x: y: z", "LABEL:x: ID:y : ID:z"},
      {"REM: note\nx", "NL ID:x"},
      {"x = 1 rem note", "ID:x EQ NUM:1"},
      {"REMARK rem$", "ID:REMARK ID:rem$"},
      {"10 PRINT x", "NUM:10 ID:PRINT ID:x"},
      {"3/4r 3/4 1.5/2r 22/7R", "NUM:3/4r NUM:3 OP:/ NUM:4 NUM:1.5 OP:/ NUM:2r NUM:22/7R"},
      {"3/4x", "NUM:3 OP:/ NUM:4 ID:x"},
      {"2e+5x 1.2.3 .5 3.25e-4 1E3", "NUM:2e+5 ID:x NUM:1.2 NUM:.3 NUM:.5 NUM:3.25e-4 NUM:1E3"},
      {"2.5i 4j 3r 2ix", "NUM:2.5i NUM:4j NUM:3r NUM:2i ID:x"},
      {"&HFF", "OP:& ID:HFF"},
      {"a$b x1$ _y", "ID:a$ ID:b ID:x1$ ID:_y"},
      {"+ ++ += - -- -= * ** *= / /= \\ \\= ^ ^= & &= % < <> <= > >= ! . ? ~",
       "OP:+ INC:++ CMP:+= OP:- INC:-- CMP:-= OP:* OP:** CMP:*= OP:/ CMP:/= OP:\\ CMP:\\= "
       "OP:^ CMP:^= OP:& CMP:&= OP:% OP:< OP:<> OP:<= OP:> OP:>= OP:! OP:. OP:? OP:~"},
      {"( ) { } , ; : # =", "( ) { } , ; : # EQ"},
      {"PRINT \"a\" /' note '/ ; 1", "ID:PRINT STR:a ; NUM:1"},
      {"a /' one\ntwo\nthree '/ b", "ID:a NL NL ID:b"},
      {"a /' never closed\nb", "ID:a NL"},
      {"x ' comment\r\ny", "ID:x NL ID:y"},
      {"x\r\ny\n", "ID:x NL ID:y NL"},
      {"!\"x\" !", "STR:x OP:!"},
      {"PRINT\"x\"", "ID:PRINT STR:x"},
  };
  for (const LexCase& c : cases) {
    TokenList list = tokenize(c.source);
    EXPECT_EQ(show(list), c.tokens) << "source: " << c.source;
    ASSERT_FALSE(list.empty());
    // show leaves out the last token, so the closing EOF is checked here.
    EXPECT_EQ(list.back().kind, T_EOF);
    EXPECT_EQ(list.back().text, "");
  }
}

TEST(Lexer, NewlineTokenTextIsBackslashN) {
  TokenList list = tokenize("\n");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].kind, T_NEWLINE);
  // The text is two characters, a backslash and an n, so a message that quotes the token stays on
  // one line.
  EXPECT_EQ(list[0].text, "\\n");
}

TEST(Lexer, StringContents) {
  // The contents are std::string with explicit lengths where they hold a zero byte, which would
  // end a plain literal early. A \x escape takes two bytes whether or not they are hex digits:
  // \x4G gives byte 4 and swallows the G. An unknown escape such as \q loses its backslash, but
  // one at the very end of the text is kept.
  const std::pair<const char*, std::string> cases[] = {
      {R"("a""b")", "a\"b"},
      {R"("\x41B")", "AB"},
      {R"("\x4G")", std::string("\x04", 1)},
      {"\"\\x4\" + \"", std::string("\x04 + ", 4)},  // the escape eats the quote
      {R"("\xZZ")", std::string("\0", 1)},
      {R"("\n\r\t\"\\\q")", "\n\r\t\"\\q"},
      {R"("\0")", std::string("\0", 1)},
      {R"("\x")", "x"},          // fewer than two bytes after the x
      {"\"a\r\nb\"", "a\r\nb"},
      {"\"open", "open"},
      {"\"end\\", "end\\"},
      {"!\"x\\ty\"", "x\ty"},
  };
  for (const auto& [source, content] : cases) {
    TokenList list = tokenize(source);
    ASSERT_EQ(list.size(), 2u) << source;
    EXPECT_EQ(list[0].kind, T_STRING) << source;
    EXPECT_EQ(list[0].text, content) << source;
  }
}

TEST(Lexer, TokensCarryTheirLine) {
  TokenList list = tokenize("a\n\"x\ny\" b\n/' c\n'/ d\n' e\nf");
  std::string lines;
  for (const Token& t : list) lines += kind_name(t.kind) + "@" + std::to_string(t.line) + " ";
  EXPECT_EQ(lines, "ID@1 NL@1 STR@2 ID@3 NL@3 NL@4 ID@5 NL@5 NL@6 ID@7 EOF@7 ");
}

TEST(Lexer, RandomBytesAlwaysEndInOneEof) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 300; ++round) {
    std::string text(rng() % 200, '\0');
    for (char& c : text) c = static_cast<char>(rng() % 256);
    TokenList list = tokenize(text);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back().kind, T_EOF);
    for (size_t i = 0; i + 1 < list.size(); ++i) EXPECT_NE(list[i].kind, T_EOF);
  }
}

// A stream read token by token gives the list tokenize makes, whatever the
// text (random bytes included), with the same text, kind, line and place.
TEST(TokenStream, ReadsWhatTokenizeMakes) {
  std::mt19937 rng(777);
  std::vector<std::string> texts = {"", "a\n\"x\ny\" b\n/' c\n'/ d\n' e\nf", "x = 1 : y = x + 2\n\nPRINT y"};
  for (int round = 0; round < 200; ++round) {
    std::string text(rng() % 120, '\0');
    // The characters are those that open or close strings, comments, escapes and labels, so short
    // texts often hit unfinished ones. The literal has 13 characters; index 13 is its terminating
    // zero, so NUL bytes occur too.
    for (char& c : text) c = "ab1 \n\"'/:=(\\x"[rng() % 14];
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    const TokenList list = tokenize(text);
    TokenStream stream(text);
    for (size_t k = 0; k < list.size(); ++k) {
      const Token& t = stream.at(static_cast<int64_t>(k));
      ASSERT_EQ(t.text, list[k].text) << text;
      EXPECT_EQ(t.kind, list[k].kind);
      EXPECT_EQ(t.line, list[k].line);
      EXPECT_EQ(t.begin, list[k].begin);
      EXPECT_EQ(t.end, list[k].end);
    }
    // The EOF token is the last valid place, not past the end. Reading further gives EOF again, so
    // a reader may look ahead without checking the length.
    EXPECT_TRUE(stream.past_end(static_cast<int64_t>(list.size())));
    EXPECT_FALSE(stream.past_end(static_cast<int64_t>(list.size()) - 1));
    EXPECT_EQ(stream.at(static_cast<int64_t>(list.size()) + 5).kind, T_EOF);
  }
}

// Forgetting keeps the line feed before the line in use and every token
// after it; a token held by reference stays valid while later ones are
// scanned.
TEST(TokenStream, ForgetsWholeLinesOnly) {
  TokenStream stream("a\nb c\nd e f\ng");
  const Token& d = stream.at(5);
  EXPECT_EQ(d.text, "d");
  // The tokens are a 0, line feed 1, b 2, c 3, line feed 4, d 5, e 6, f 7, line feed 8, g 9 and
  // EOF 10. Reading up to 11 makes the stream add tokens while d is still held.
  for (int64_t k = 6; k < 12; ++k) (void)stream.at(k);  // scans to the end
  EXPECT_EQ(d.text, "d");
  // Token 6 is in the line that starts at 5, so tokens 0 to 3 go and the line feed at 4 becomes
  // the first kept.
  stream.forget_lines_before(6);  // "e": the line feed after "c" stays
  EXPECT_EQ(stream.first_kept(), 4);
  EXPECT_EQ(stream.at(4).kind, T_NEWLINE);
  EXPECT_EQ(stream.at(0).kind, T_NEWLINE);  // before the kept ones: the first kept
  stream.forget_lines_before(4);  // at the line feed itself: nothing more goes
  EXPECT_EQ(stream.first_kept(), 4);
  EXPECT_EQ(d.text, "d");
}

}  // namespace
}  // namespace tarvel
