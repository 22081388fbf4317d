/*
 * Checks how arguments become a CommandLine and what run_driver then writes to the console, where
 * colour changes are recorded as marks such as {fg 11}. The driver tests parse their arguments
 * first and compare the whole recorded text. Two of them also read the global current_fg, which
 * outlives a run.
 */
#include "driver/driver.h"

#include <gtest/gtest.h>

#include "exec/console_colours.h"
#include "platform/platform.h"
#include "temp_folder.h"

namespace tarvel {
namespace {

// Arguments are trimmed and options match as whole words in any letter case, also after the
// script. The first argument without a dash is the script and later ones are ignored. A blank
// argument is passed over, unlike an empty one.
TEST(CommandLine, OptionsPathsAndTheEndOfTheScan) {
  struct Case {
    std::vector<std::string> args;
    std::string script;
    bool batch;
  };
  const Case cases[] = {
      {{}, "", false},
      {{"x.tvs"}, "x.tvs", false},
      {{"--BATCH", "x.tvs"}, "x.tvs", true},
      {{"x.tvs", "-B"}, "x.tvs", true},
      {{" --Batch ", " x.tvs "}, "x.tvs", true},
      {{"-x", "first.tvs", "second.tvs"}, "first.tvs", false},
      {{"-b"}, "", true},
      {{"--batchx", "-bb"}, "", false},
      {{"a.tvs", "", "-b"}, "a.tvs", false},  // the scan stops at an empty argument
      {{"  ", "b.tvs"}, "b.tvs", false},
  };
  for (const Case& c : cases) {
    CommandLine parsed = parse_command_line(c.args);
    EXPECT_EQ(parsed.script_path, c.script) << ::testing::PrintToString(c.args);
    EXPECT_EQ(parsed.batch_mode, c.batch) << ::testing::PrintToString(c.args);
    // Depends on the raw list alone: "-b" without a script still counts as having arguments.
    EXPECT_EQ(parsed.has_arguments, !c.args.empty());
  }
}

std::string recorded_driver_run(const CommandLine& command_line) {
  platform::recording_console_start();
  run_driver(command_line);
  std::string out = platform::recording_console_take();
  platform::recording_console_stop();
  return out;
}

TEST(Driver, UsageLinesSetOnlyTheConsoleForeground) {
  // A value other than the 11 of the usage text, so a change to current_fg would show.
  current_fg = 5;
  EXPECT_EQ(recorded_driver_run(parse_command_line({"-x"})),
            "{fg 11}Usage: Tarvel [--batch] <script>\n"
            "Where <script> is a relative path to a .tvs script to run.\n");
  EXPECT_EQ(current_fg, 5);
}

TEST(Driver, UnreadableScriptInLightRed) {
  testing::TempFolder folder;
  // The file exists, but a script without any bytes is reported like one that cannot be read, even
  // in batch mode.
  std::string empty = folder.write("empty.tvs", "");
  EXPECT_EQ(recorded_driver_run(parse_command_line({"-b", empty})),
            "{fg 12}Could not read file: " + empty + "\n");
  EXPECT_EQ(current_fg, 12);
}

TEST(Driver, BannerRunAndCompletionMessage) {
  testing::TempFolder folder;
  // A script holding only a comment prints nothing, so all the text compared comes from around the
  // run.
  std::string script = folder.write("s.tvs", "' nothing\n");
  EXPECT_EQ(recorded_driver_run(parse_command_line({script})),
            "{fg 11}Tarvel v0.8.3\nSmall. Simple. Educational.\n"
            "{fg 3}\nLoading \"" + script + "\"...\n\n"
            "{fg 7}{colours 7,0}"
            "{fg 10}\nExecution complete.\n{fg 7}");
  EXPECT_EQ(recorded_driver_run(parse_command_line({"--batch", script})), "{colours 7,0}");
}

}  // namespace
}  // namespace tarvel
