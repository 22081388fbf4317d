/*
 * Checks how raw key codes become key names, first by calling the naming function directly, then
 * through a parsed INKEY$ call evaluated against keys fed to the recording console.
 */
#include <gtest/gtest.h>

#include <string>

#include "eval/builtin_handlers.h"
#include "eval/evaluator.h"
#include "exec/runtime.h"
#include "lexer/lexer.h"
#include "parser/parser.h"
#include "platform/platform.h"

namespace tarvel {
namespace {

// Built from a list of two characters, because a C string would end at a lead byte of 0.
std::string ext(int lead, int code) { return std::string{static_cast<char>(lead), static_cast<char>(code)}; }

TEST(InkeyKeyNames, ExtendedAndControlKeysByNameOthersUnchanged) {
  struct Case {
    std::string key;
    std::string name;
  };
  // Lead bytes 0 and 255 both announce an extended key. With another lead the first byte decides,
  // so 13 followed by 72 is enter. A code without a name, such as 0 and 59, comes back as it was.
  const Case cases[] = {
      {ext(0, 72), "up"},     {ext(0, 80), "down"},   {ext(0, 75), "left"},  {ext(0, 77), "right"},
      {ext(0, 71), "home"},   {ext(0, 79), "end"},    {ext(0, 73), "pgup"},  {ext(0, 81), "pgdn"},
      {ext(0, 83), "del"},    {ext(0, 82), "ins"},    {ext(255, 72), "up"},  {ext(0, 59), ext(0, 59)},
      {"\x1b", "esc"},        {"\r", "enter"},        {"\b", "backspace"},   {"\t", "tab"},
      {"a", "a"},             {"", ""},               {"\x1b[Z", "esc"},     {std::string(1, '\0'), std::string(1, '\0')},
      {ext(13, 72), "enter"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(builtin::inkey_key_name(c.key), c.name) << ::testing::PrintToString(c.key);
}

// INKEY$ reads the keyboard without waiting; with a wait it gives up at the
// deadline when no key comes.
TEST(InkeyKeyNames, InkeyReadsFedKeysAndWaitsOnlyUpToItsDeadline) {
  // The flag is shared by the whole test program, so its old value is put back before the checks.
  const bool saved_batch = batch_mode;
  batch_mode = false;
  const ExprPtr call = [] {
    const TokenList tokens = tokenize("inkey$(0.05)");
    Parser p(tokens);
    return parse_expression(p);
  }();
  platform::recording_console_start();
  platform::recording_console_feed("a\x1b\n");
  std::string seen;
  for (int i = 0; i < 3; ++i) seen += evaluate(call.get())->text + "|";
  // The three fed keys are used up, so this call waits out its 0.05 seconds and adds an empty
  // name. The limits below leave room for clock steps and a slow machine.
  const double start = platform::clock_seconds();
  seen += evaluate(call.get())->text + "|";
  const double waited = platform::clock_seconds() - start;
  platform::recording_console_stop();
  batch_mode = saved_batch;
  EXPECT_EQ(seen, "a|esc|enter||");
  EXPECT_GE(waited, 0.045);
  EXPECT_LT(waited, 1.0);
}

}  // namespace
}  // namespace tarvel
