/*
 * Feeds raw terminal bytes to take_terminal_key and checks both the key it returns and the bytes
 * it leaves behind. The function cuts one key off the front of the buffer, so repeated calls walk
 * through several keys. With true as second argument an unfinished sequence stays put and nullopt
 * comes back; with false a lone Escape is handed out as a key.
 */
#include "platform/key_decode.h"

#include <gtest/gtest.h>

namespace tarvel::platform {
namespace {

// The string is built from a list of characters because a C string literal would end at the
// leading zero byte.
std::string ext(int code) { return std::string{'\0', static_cast<char>(code)}; }

TEST(TerminalKeys, SequencesBecomePcScanCodes) {
  struct Case {
    std::string bytes;
    std::string key;
  };
  const Case cases[] = {
      {"\x1b[A", ext(72)},     {"\x1b[B", ext(80)},     {"\x1b[D", ext(75)},
      {"\x1b[C", ext(77)},     {"\x1bOA", ext(72)},     {"\x1b[1;5C", ext(77)},
      {"\x1b[H", ext(71)},     {"\x1b[F", ext(79)},     {"\x1b[1~", ext(71)},
      {"\x1b[4~", ext(79)},    {"\x1b[5~", ext(73)},    {"\x1b[6~", ext(81)},
      {"\x1b[2~", ext(82)},    {"\x1b[3~", ext(83)},    {"\x1bOP", ext(59)},
      {"\x1bOS", ext(62)},     {"\x1b[[A", ext(59)},    {"\x1b[15~", ext(63)},
      {"\x1b[17~", ext(64)},   {"\x1b[21~", ext(68)},   {"\x1b[23~", ext(133)},
      {"\x1b[24~", ext(134)},  {"\x1b[Z", "\x1b[Z"},    {"a", "a"},
      {"\r", "\r"},            {"\n", "\r"},            {"\x7f", "\b"},
      {"\xc3\xa9", "\xc3\xa9"},
  };
  for (const Case& c : cases) {
    // The extra z proves that exactly one sequence is consumed: "\x1b[15~z" must leave "z".
    std::string bytes = c.bytes + "z";
    EXPECT_EQ(take_terminal_key(bytes, true), c.key) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(bytes, "z") << ::testing::PrintToString(c.bytes);
  }
}

TEST(TerminalKeys, IncompleteSequencesWaitOrEndAsRead) {
  for (std::string partial : {"\x1b", "\x1b[", "\x1b[1", "\x1bO", "\xc3"}) {
    std::string bytes = partial;
    EXPECT_EQ(take_terminal_key(bytes, true), std::nullopt) << ::testing::PrintToString(partial);
    EXPECT_EQ(bytes, partial);
  }
  std::string escape = "\x1b";
  EXPECT_EQ(take_terminal_key(escape, false), "\x1b");
  std::string alt_x = "\x1bx";  // Alt+x: Escape, then x
  EXPECT_EQ(take_terminal_key(alt_x, true), "\x1b");
  EXPECT_EQ(take_terminal_key(alt_x, true), "x");
  std::string none;
  EXPECT_EQ(take_terminal_key(none, false), std::nullopt);
}

}  // namespace
}  // namespace tarvel::platform
