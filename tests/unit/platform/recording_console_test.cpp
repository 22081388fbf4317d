/*
 * Checks the recording console, which turns output calls into text with markers, tracks the cursor
 * column and serves prepared input in place of a terminal. The fixture starts recording before
 * each test and stops it afterwards, so that calls such as console_write and console_read_line
 * work on the record, which a test then takes and compares.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace tarvel::platform {
namespace {

class RecordingConsole : public ::testing::Test {
 protected:
  void SetUp() override { recording_console_start(); }
  void TearDown() override { recording_console_stop(); }
};

TEST_F(RecordingConsole, TextColoursAndCursorMovesAsMarkers) {
  console_set_foreground(14);
  console_write("5");
  console_set_colours(7, 0);
  console_newline();
  console_locate(3, 10);
  console_move_to_column(20);
  console_clear();
  console_bell();
  // 17 is 16 + 1, so 1 remains; -1 has all its bits set, so 15 remains.
  console_set_colours(17, -1);  // colour numbers keep their lowest four bits
  EXPECT_EQ(recording_console_take(),
            "{fg 14}5{colours 7,0}\n{locate 3,10}{column 20}{cls}\a{colours 1,15}");
  // Taking the record empties it.
  EXPECT_EQ(recording_console_take(), "");
}

TEST_F(RecordingConsole, ColumnFollowsTextLineEndsAndCursorMoves) {
  EXPECT_EQ(console_width(), 80);
  console_write("abc");
  EXPECT_EQ(console_column(), 3);
  console_write("\xc3\xa9t\xc3\xa9");  // three characters in UTF-8
  EXPECT_EQ(console_column(), 6);
  // The tab counts as one column, like a letter: 6 + 3 = 9.
  console_write("x\ty");
  EXPECT_EQ(console_column(), 9);
  console_write("one\ntwo");
  EXPECT_EQ(console_column(), 3);
  console_newline();
  EXPECT_EQ(console_column(), 0);
  console_write(std::string(100, '-'));  // no wrapping outside a terminal
  EXPECT_EQ(console_column(), 100);
  console_locate(0, 0);  // raised to 1, 1
  EXPECT_EQ(console_column(), 0);
  console_locate(2, 30);
  EXPECT_EQ(console_column(), 29);
  console_move_to_column(5);
  EXPECT_EQ(console_column(), 5);
  console_clear();
  EXPECT_EQ(console_column(), 0);
  // The cut counts bytes, not columns: 3 + 5 + 3 + 7 + 1 = 19, then three of the hyphens.
  EXPECT_EQ(recording_console_take().substr(0, 22), "abc\xc3\xa9t\xc3\xa9x\tyone\ntwo\n---");
}

TEST_F(RecordingConsole, ColumnCountsPastThirtyTwoBits) {
  console_move_to_column(2147483647);
  console_write("xx");
  EXPECT_EQ(console_column(), int64_t{2147483649});
  console_newline();
  EXPECT_EQ(console_column(), 0);
}

TEST_F(RecordingConsole, FedInputGivesLinesAndKeys) {
  recording_console_feed("Ann, 5\r\nx\nlast");
  EXPECT_EQ(console_read_line("Name? "), "Ann, 5");
  EXPECT_EQ(keyboard_poll(), "x");
  EXPECT_EQ(keyboard_wait(), "\r");  // a line feed is read as Enter
  // With true, the line is echoed without a line end, so the column stays at 4 and the next prompt
  // follows directly.
  EXPECT_EQ(console_read_line("", true), "last");
  EXPECT_EQ(console_column(), 4);
  EXPECT_EQ(console_read_line("? "), std::nullopt);
  EXPECT_EQ(keyboard_poll(), "");
  EXPECT_EQ(keyboard_wait(), "");
  EXPECT_EQ(recording_console_take(), "Name? Ann, 5\nlast? ");
}

}  // namespace
}  // namespace tarvel::platform
