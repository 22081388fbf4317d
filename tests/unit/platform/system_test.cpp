// The real console in a pipe or file, files and processes.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "../driver/temp_folder.h"
#include "platform/platform.h"

namespace tarvel::platform {
namespace {

// Runs body with standard output sent to a file and returns what it wrote.
template <typename Body>
std::string captured_stdout(const testing::TempFolder& folder, Body body) {
  std::string path = folder.path() + "stdout.txt";
  // Text still buffered from before must reach the old output, or it would show up in the captured
  // file.
  console_flush();
  int saved = dup(STDOUT_FILENO);
  int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(file, STDOUT_FILENO);
  close(file);
  body();
  // This flush has to come before descriptor 1 is restored, otherwise the tail of the body's
  // output would miss the file.
  console_flush();
  dup2(saved, STDOUT_FILENO);
  close(saved);
  return read_whole_file(path);
}

TEST(PipedConsole, PlainTextWithBlanksForMovesToTheRight) {
  if (console_is_terminal()) GTEST_SKIP() << "standard output is a terminal";
  testing::TempFolder folder;
  std::string out = captured_stdout(folder, [] {
    console_newline();
    console_set_colours(14, 1);
    console_write("ab");
    console_locate(1, 5);       // to column 4: two blanks
    console_write("c");
    console_move_to_column(3);  // left of the cursor: nothing
    // The cursor stands at column 5 after "ab", two blanks and "c", so two more blanks are
    // written.
    console_move_to_column(7);
    console_write("d");
    console_clear();
    console_set_foreground(12);
    console_newline();
    EXPECT_EQ(console_width(), 80);
  });
  EXPECT_EQ(out, "\nab  c  d\n");
}

TEST(Files, ReadWholeFileKeepsEveryByte) {
  testing::TempFolder folder;
  std::string bytes;
  // The pattern holds all 256 byte values, zero included, and runs past 65536 bytes, so stopping
  // at a zero byte or after one 64 KiB block would show.
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i % 256);
  EXPECT_EQ(read_whole_file(folder.write("all.bin", bytes)), bytes);
  EXPECT_EQ(read_whole_file(folder.path() + "none"), "");
}

TEST(Processes, ExitCodesAndProgramsThatCannotStart) {
  EXPECT_EQ(run_program({"true"}), 0);
  EXPECT_EQ(run_program({"sh", "-c", "exit 3"}), 3);
  // A program that cannot start and an empty argument list both give -1, distinct from the exit
  // codes 0 and 3 above.
  EXPECT_EQ(run_program({"/nonexistent/program"}), -1);
  EXPECT_EQ(run_program({}), -1);
}

TEST(Clock, SecondsAndLocalTimeAreCurrent) {
  double before = clock_seconds();
  sleep_ms(20);
  double after = clock_seconds();
  EXPECT_GE(after - before, 0.019);
  // 1.6e9 seconds after 1970 falls in 2020, so a clock counting from system start would fail here.
  EXPECT_GT(before, 1.6e9);
  LocalTime now = clock_local_time();
  EXPECT_GE(now.year, 2024);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12);
}

}  // namespace
}  // namespace tarvel::platform
