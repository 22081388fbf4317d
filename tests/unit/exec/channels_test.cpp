// File channels: the halting messages of OPEN, PRINT #, INPUT #, SEEK,
// KILL and NAME, the open mode words, and the buffered platform files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "../driver/temp_folder.h"
#include "exec/channels.h"
#include "exec/exec_statement.h"
#include "exec/runtime.h"
#include "lexer/lexer.h"
#include "parser/parser.h"
#include "parser/program.h"
#include "platform/channel_files.h"
#include "platform/platform.h"
#include "support/script_run.h"

namespace tarvel {
namespace {

std::string run(const std::string& text) { return testing::run_script_text(text); }

// Binary mode keeps the CR LF pairs visible. A file that cannot be opened also reads as empty, so
// comparing with "" does not prove that the file exists.
std::string file_bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every test runs inside its own scratch folder.
class ChannelsTest : public ::testing::Test {
 protected:
  // The scripts use bare file names, which resolve against the current folder, so it has to be
  // switched before any of them runs.
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
  }
  // The run state is reset while the scratch folder is still current. The old folder is restored
  // here because folder_ is destroyed only after TearDown, and the process should not be left
  // inside it by then.
  void TearDown() override {
    reset_run_state();
    std::filesystem::current_path(previous_);
  }

 private:
  testing::TempFolder folder_;
  std::filesystem::path previous_;
};

struct HaltCase {
  const char* script;
  const char* message;
};

// Files from earlier cases stay in the folder, so no case may create none.txt. Several scripts
// halt with #1 still open and later ones open it again, which works only if each run starts with
// closed channels. Numbers print with a blank in place of a plus sign, hence two blanks before 0
// but one before -3, which is -2.6 rounded.
TEST_F(ChannelsTest, EachFailingChannelUseHaltsWithItsMessage) {
  const HaltCase cases[] = {
      {"OPEN \"x\" FOR OUTPUT AS #33", "Invalid file channel (#1..# 32):  33"},
      {"OPEN \"x\" FOR OUTPUT AS 0", "Invalid file channel (#1..# 32):  0"},
      {"OPEN \"a\" FOR OUTPUT AS #1\nOPEN \"b\" FOR OUTPUT AS #1", "File channel already open: # 1"},
      {"OPEN \"none.txt\" FOR INPUT AS #1", "Cannot open file: none.txt"},
      {"OPEN \" k\" FOR OUTPUT AS #1\nKILL \"k\"", "Cannot delete file (KILL): k"},
      {"OPEN \"a\" FOR OUTPUT AS #1\nINPUT #1, x", "Bad file mode for input on channel # 1"},
      {"OPEN \"a\" FOR APPEND AS #2\nLINE INPUT #2, x$", "Bad file mode for input on channel # 2"},
      {"OPEN \"a\" FOR OUTPUT AS #1\nCLOSE\nOPEN \"a\" FOR INPUT AS #2\nPRINT #2, 1",
       "Bad file mode for output on channel # 2"},
      {"PRINT #3, 1", "File channel not open: # 3"},
      {"INPUT #0, a", "Bad file number: # 0"},
      {"OPEN \"a\" FOR BINARY AS #1\nSEEK #1, 0", "Illegal file position in SEEK (must be >= 1):  0"},
      {"OPEN \"a\" FOR BINARY AS #1\nSEEK #1, -2.6", "Illegal file position in SEEK (must be >= 1): -3"},
      {"SEEK #9, 1", "File channel not open: # 9"},
      {"KILL \"none.txt\"", "Cannot delete file (KILL): none.txt"},
      {"NAME \"none.txt\" AS \"b.txt\"", "Cannot rename file (NAME): none.txt -> b.txt"},
      {"OPEN \"a\" FOR OUTPUT AS #1\nOPEN \"b\" FOR OUTPUT AS #2\nCLOSE\nNAME \" a \" AS \"b\"",
       "Cannot rename file (NAME): a -> b"},
  };
  for (const HaltCase& c : cases) {
    // The added PRINT would show "after" if the script went on, so output of the message alone
    // proves the halt.
    EXPECT_EQ(run(std::string(c.script) + "\nPRINT \"after\"\n"), std::string(c.message) + "\n") << c.script;
    EXPECT_TRUE(halted()) << c.script;
  }
}

TEST_F(ChannelsTest, FailedOpenLeavesTheChannelClosed) {
  run("OPEN \"none.txt\" FOR INPUT AS #4\n");
  EXPECT_EQ(channel_entry(4).mode, ChannelMode::CLOSED);
  EXPECT_EQ(channel_entry(4).file, 0);
  // Each take also empties the recording, so every comparison below sees just the message of the
  // call before it.
  platform::recording_console_start();
  EXPECT_FALSE(open_channel(".", "output", 4));  // a folder
  EXPECT_EQ(platform::recording_console_take(), "Cannot open file: .\n");
  // An unknown mode word has to be refused before the file is touched; the check further down that
  // "f" does not exist relies on it.
  EXPECT_FALSE(open_channel("f", "update", 4));
  EXPECT_EQ(platform::recording_console_take(), "Invalid file open mode: update\n");
  EXPECT_FALSE(open_channel(std::string_view("n\0x", 3), "output", 4));  // never the file "n"
  // The explicit length keeps the text behind the NUL: 18 characters up to the name, then n, NUL,
  // x and the newline make 22.
  EXPECT_EQ(platform::recording_console_take(), std::string("Cannot open file: n\0x\n", 22));
  platform::recording_console_stop();
  EXPECT_EQ(channel_entry(4).mode, ChannelMode::CLOSED);
  EXPECT_FALSE(std::filesystem::exists("f"));
  EXPECT_FALSE(std::filesystem::exists("n"));
}

// The output cases come first because they create m.txt, which the input cases need. Upper case
// and surrounding blanks in a mode word do not matter.
TEST_F(ChannelsTest, ModeWordsAndShortForms) {
  struct ModeCase {
    const char* text;
    ChannelMode mode;
  };
  const ModeCase cases[] = {
      {"output", ChannelMode::OUTPUT}, {"o", ChannelMode::OUTPUT},  {" W ", ChannelMode::OUTPUT},
      {"input", ChannelMode::INPUT},   {"i", ChannelMode::INPUT},   {"R", ChannelMode::INPUT},
      {"append", ChannelMode::APPEND}, {"a", ChannelMode::APPEND},  {"binary", ChannelMode::BINARY},
      {"b", ChannelMode::BINARY},      {"rw", ChannelMode::BINARY}, {"Random", ChannelMode::RANDOM},
  };
  for (const ModeCase& c : cases) {
    ASSERT_TRUE(open_channel("m.txt", c.text, 5)) << c.text;
    EXPECT_EQ(channel_entry(5).mode, c.mode) << c.text;
    // Without this close the next round would be refused, as channel 5 would still be open.
    close_channel(5);
  }
  EXPECT_EQ(file_bytes("m.txt"), "");  // every mode opened it, none emptied or wrote it wrongly
}

// The second OUTPUT leaves "ab" and CR LF, APPEND puts "cd" behind it without a line end because
// of the semicolon, and RANDOM starts at the first byte without emptying the file, so X replaces
// only the a.
TEST_F(ChannelsTest, OutputTruncatesAppendAddsBinaryKeeps) {
  run("OPEN \"t\" FOR OUTPUT AS #1\nPRINT #1, \"first line\"\nCLOSE\n"
      "OPEN \"t\" FOR OUTPUT AS #1\nPRINT #1, \"ab\"\nCLOSE\n"
      "OPEN \"t\" FOR APPEND AS #1\nPRINT #1, \"cd\";\nCLOSE\n"
      "OPEN \"t\" FOR RANDOM AS #1\nPRINT #1, \"X\";\nCLOSE\n");
  EXPECT_EQ(file_bytes("t"), "Xb\r\ncd");
}

// The buffer goes to disk when the program reads after writing, asks for
// the length, seeks or closes, and in chunks when a write outgrows it.
TEST_F(ChannelsTest, PlatformFilesInterleaveBufferedWritesAndReads) {
  const int32_t h = platform::file_open("p.bin", platform::FileOpenMode::READ_WRITE);
  ASSERT_NE(h, 0);
  const std::string big(40000, 'z');
  platform::file_write(h, "abc");
  platform::file_write(h, big);
  EXPECT_EQ(platform::file_position(h), 40003);
  EXPECT_EQ(platform::file_length(h), 40003);
  // Platform positions count from 0, while the script's SEEK starts at 1. Offset 1 is the "b";
  // reading it moves to 2, where the Q then replaces the "c".
  EXPECT_TRUE(platform::file_seek(h, 1));
  EXPECT_EQ(platform::file_read_byte(h), 'b');
  platform::file_write(h, "Q");  // lands after the byte read
  // Peeking must not move the position, which stays at 3 after the Q.
  EXPECT_EQ(platform::file_peek_byte(h), 'z');
  EXPECT_EQ(platform::file_position(h), 3);
  EXPECT_TRUE(platform::file_seek(h, 40003));
  EXPECT_TRUE(platform::file_at_end(h));
  EXPECT_FALSE(platform::file_seek(h, -1));
  platform::file_close(h);
  EXPECT_EQ(file_bytes("p.bin"), "abQ" + big);
  EXPECT_EQ(platform::file_read_byte(h), -1);  // closed handle
}

// Channels 1 and 32 are the two ends of the valid range, so a closing loop that misses either end
// fails here.
TEST_F(ChannelsTest, CloseAllWritesEveryBuffer) {
  ASSERT_TRUE(open_channel("one", "output", 1));
  ASSERT_TRUE(open_channel("two", "append", 32));
  platform::file_write(channel_entry(1).file, "1");
  platform::file_write(channel_entry(32).file, "32");
  EXPECT_EQ(file_bytes("one"), "");  // still buffered
  close_all_channels();
  EXPECT_EQ(file_bytes("one"), "1");
  EXPECT_EQ(file_bytes("two"), "32");
  // The search for a free channel starts at the lowest number, so 1 must be available again.
  EXPECT_EQ(free_channel(), 1);
}

}  // namespace
}  // namespace tarvel
