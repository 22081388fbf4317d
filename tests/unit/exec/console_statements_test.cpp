// Console and system statements through the recording console: what each
// one draws, the colours it leaves, its waits, and what CLEAR and PLAYSOUND
// touch.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "../driver/temp_folder.h"
#include "eval/variables.h"
#include "exec/console_statements.h"
#include "exec/exec_statement.h"
#include "exec/runtime.h"
#include "lexer/lexer.h"
#include "parser/parser.h"
#include "parser/program.h"
#include "platform/platform.h"
#include "support/script_run.h"

namespace tarvel {
namespace {

class ConsoleStatementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::recording_console_start();
    current_fg = 7;
    current_bg = 0;
  }
  void TearDown() override {
    platform::recording_console_stop();
    batch_mode = false;
    current_fg = 7;
    current_bg = 0;
    reset_run_state();
  }

  // Parses and runs a program (batch or not) and returns what it drew. The
  // run's tables stay for inspection until the next run.
  std::string run(const std::string& text, bool batch = false) {
    batch_mode = batch;
    testing::parse_and_run(script_, text);
    return platform::recording_console_take();
  }

  // Milliseconds a run takes.
  double timed_run(const std::string& text, bool batch = false) {
    const auto start = std::chrono::steady_clock::now();
    run(text, batch);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

  testing::ParsedScript script_;
};

TEST_F(ConsoleStatementsTest, ScreenAndColourStatements) {
  const struct {
    const char* script;
    const char* drawn;
    const char* batch_drawn;
  } cases[] = {
      {"CLS", "{cls}", ""},
      {"LOCATE 0, -5", "{locate 1,1}", "{locate 1,1}"},
      {"AT (3.7, 10)", "{locate 3,10}", "{locate 3,10}"},
      // COLOR sets the current colours, so the text item uses them.
      {"COLOR 14 : PRINT \"x\"", "{fg 14}{colours 14,0}x{colours 14,0}\n",
       "{fg 14}{colours 14,0}x{colours 14,0}\n"},
      {"COLOUR \"yellow\", \"Blue\"", "{colours 14,1}", "{colours 14,1}"},
      // A current foreground of 0 prints texts in 7.
      {"COLOR 0 : PRINT \"x\";", "{fg 0}{colours 7,0}x{colours 0,0}", "{fg 0}{colours 7,0}x{colours 0,0}"},
      // INVERSE and NORMAL leave the current colours; a text item returns to them.
      {"INVERSE : PRINT \"x\";", "{colours 0,7}{colours 7,0}x{colours 7,0}", "{colours 7,0}x{colours 7,0}"},
      {"NORMAL", "{colours 7,0}", ""},
      {"BEEP : BELL", "\a\a", "\a\a"},
      // The column of the print zones follows the cursor after LOCATE.
      {"LOCATE 1, 10 : PRINT \"a\", \"b\"", "{locate 1,10}{colours 7,0}a{colours 7,0}    {colours 7,0}b{colours 7,0}\n",
       "{locate 1,10}{colours 7,0}a{colours 7,0}    {colours 7,0}b{colours 7,0}\n"},
      {"SOUND 440, 0 : SOUND 440, 1", "\a", "\a"},
  };
  for (const auto& c : cases) {
    current_fg = 7;
    current_bg = 0;
    EXPECT_EQ(run(c.script), c.drawn) << c.script;
    current_fg = 7;
    current_bg = 0;
    EXPECT_EQ(run(c.script, true), c.batch_drawn) << c.script << " (batch)";
  }
}

TEST_F(ConsoleStatementsTest, ColorChangesTheCurrentColoursOthersDoNot) {
  run("COLOR \"lightred\", 17");
  EXPECT_EQ(current_fg, 12);
  EXPECT_EQ(current_bg, 1);
  run("COLOR 14 : INVERSE : NORMAL");
  EXPECT_EQ(current_fg, 14);
  EXPECT_EQ(current_bg, 1);  // COLOR without a background keeps it
  run("ALERT 1", true);
  EXPECT_EQ(current_fg, 14);
}

TEST_F(ConsoleStatementsTest, DelaysAndKeyWaits) {
  EXPECT_GE(timed_run("SLEEP 60"), 55.0);
  EXPECT_GE(timed_run("SOUND 440, 60"), 55.0);
  EXPECT_GE(timed_run("SOUND 440, 60", true), 55.0);  // SOUND waits in batch mode too
  EXPECT_LT(timed_run("SLEEP 60", true), 50.0);
  EXPECT_LT(timed_run("SLEEP 0.5 : SLEEP -5 : SLEEP \"x\""), 50.0);

  // SLEEP without a delay takes one key; not in batch mode.
  platform::recording_console_feed("abc");
  run("SLEEP");
  EXPECT_EQ(platform::keyboard_poll(), "b");
  run("PAUSE", true);
  EXPECT_EQ(platform::keyboard_poll(), "c");
}

TEST_F(ConsoleStatementsTest, AlertForms) {
  EXPECT_EQ(run("ALERT \"Disk full\"", true), "[ALERTA] Disk full\n");
  EXPECT_EQ(run("ALERT 2/3r", true), "[ALERTA] 0.6666666666666666\n");

  platform::recording_console_feed("kz");
  EXPECT_EQ(run("PRINT \"a\"; : ALERT \"Disk full\" : PRINT \"b\";"),
            "{colours 7,0}a{colours 7,0}\a\n{colours 7,4} [!] ALERTA: Disk full \n"
            "{colours 7,0} (Pulsa una tecla para continuar...)\n{colours 7,0}b{colours 7,0}");
  EXPECT_EQ(platform::keyboard_poll(), "z");  // one key taken
}

TEST_F(ConsoleStatementsTest, StopReportsItsIndexInLightRed) {
  EXPECT_EQ(run("x = 1\nSTOP\nPRINT \"no\""), "{fg 12}Break (STOP) at statement  1\n{fg 7}");
  EXPECT_TRUE(halted());
}

TEST_F(ConsoleStatementsTest, ClearEmptiesVariablesAndArraysOnly) {
  run("x = 5 : DIM s AS STRING : COLOR 14, 1 : CLEAR : y = x + 1");
  EXPECT_EQ(var_storage_text(var_slot("y")), "1");
  EXPECT_EQ(var_storage_text(var_slot("x")), "");
  EXPECT_FALSE(is_text_variable("s"));
  EXPECT_EQ(current_fg, 14);
  EXPECT_EQ(current_bg, 1);

  ASSERT_TRUE(dim_array(exec_state().arrays, "a", 1, 0, 3));
  exec_state().data_pool.push_back(make_number(4));
  exec_state().data_read_pos = 1;
  EXPECT_FALSE(exec_clear());
  EXPECT_EQ(exec_state().arrays.find("a"), nullptr);
  EXPECT_EQ(exec_state().data_pool.size(), 1u);
  EXPECT_EQ(exec_state().data_read_pos, 1u);
}

TEST(Playsound, PlayerByExtension) {
  const struct {
    const char* file;
    const char* player;
    const char* argument;  // what the player gets as the file
  } cases[] = {{"song.MP3", "mpxplay", "song.MP3"}, {"a.mp3", "mpxplay", "a.mp3"},
               {"beep.wav", "wavplay", "beep.wav"}, {"noext", "wavplay", "noext"},
               {"mp3", "wavplay", "mp3"},           {"x.mp3.wav", "wavplay", "x.mp3.wav"},
               // A leading "-" names a file, never an option of the player.
               {"-v.mp3", "mpxplay", "./-v.mp3"},   {"--help", "wavplay", "./--help"},
               {"-", "wavplay", "./-"},             {"a-b.wav", "wavplay", "a-b.wav"}};
  for (const auto& c : cases) {
    const std::vector<std::string> argv = playsound_argv(c.file);
    ASSERT_EQ(argv.size(), 2u);
    EXPECT_EQ(argv[0], c.player) << c.file;
    EXPECT_EQ(argv[1], c.argument);
  }
}

// A NUL byte would cut the name short and play another file: no player.
TEST(Playsound, NameWithNulStartsNoPlayer) {
  EXPECT_TRUE(playsound_argv(std::string_view("a\0b.wav", 7)).empty());
  EXPECT_TRUE(playsound_argv(std::string_view("\0", 1)).empty());
}

// The players are stand-ins on PATH that log their arguments: the file name
// arrives as one argument, untouched by any shell, and the run waits.
TEST_F(ConsoleStatementsTest, PlaysoundRunsThePlayerWithTheFileAsOneArgument) {
  testing::TempFolder folder;
  const std::string log = folder.path() + "log.txt";
  for (const char* player : {"wavplay", "mpxplay"}) {
    const std::string path = folder.write(
        player, std::string("#!/bin/sh\nsleep 0.05\nprintf '%s %d [%s]\\n' ") + player + " $# \"$1\" >> '" + log + "'\n");
    ASSERT_EQ(platform::run_program({"chmod", "+x", path}), 0);
  }
  const char* old_path = std::getenv("PATH");
  const std::string saved = old_path ? old_path : "";
  setenv("PATH", (folder.path() + ":" + saved).c_str(), 1);
  EXPECT_EQ(run("PLAYSOUND \"  two words $(echo no); 'q' \\\"x\\\".Mp3 \", \"ASYNC\"\n"
                "PLAYSOUND \"beep.wav\"\nPLAYSOUND \"\"\nPLAYSOUND 5\n"
                "PLAYSOUND \"-q.mp3\"\nPLAYSOUND \"x\" + CHR$(0) + \"y.wav\"\nPRINT \"after\";"),
            "{colours 7,0}after{colours 7,0}");
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(platform::read_whole_file(log),
            "mpxplay 1 [two words $(echo no); 'q' \"x\".Mp3]\nwavplay 1 [beep.wav]\n"
            "mpxplay 1 [./-q.mp3]\n");
}

}  // namespace
}  // namespace tarvel
