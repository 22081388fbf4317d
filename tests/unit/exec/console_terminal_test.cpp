// The console statements on a real terminal: the interpreter runs a script
// in a pseudo-terminal, and the test reads the escape sequences it draws
// and checks that the terminal is put back afterwards. Skipped when the
// interpreter binary or pseudo-terminals are not available.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "../driver/temp_folder.h"

namespace tarvel {
namespace {

// The interpreter beside the test binary's folder (build/tests/.. ).
std::string interpreter_path() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const std::filesystem::path tarvel = self.parent_path().parent_path() / "tarvel";
  return std::filesystem::exists(tarvel) ? tarvel.string() : std::string();
}

// A child on a pseudo-terminal and everything it has written so far.
struct TerminalRun {
  int master = -1;
  pid_t child = -1;
  std::string output;

  // Reads for up to timeout_ms; false at the end of the child's output.
  bool read_some(int timeout_ms) {
    struct pollfd p {master, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return true;
    char buf[4096];
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) return false;  // EIO: the child has closed the terminal
    output.append(buf, static_cast<size_t>(n));
    return true;
  }

  // Reads until the output holds text; false on timeout or end.
  bool read_until(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (output.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline || !read_some(100)) return false;
    }
    return true;
  }
};

TEST(ConsoleOnTerminal, EscapeSequencesAndTheRestoredTerminal) {
  const std::string tarvel = interpreter_path();
  if (tarvel.empty()) GTEST_SKIP() << "interpreter binary not found";
  testing::TempFolder folder;
  folder.write("screen.tvs",
               "CLS\n"
               "COLOR 14 : PRINT \"yellow\"\n"
               "LOCATE 3, 10 : PRINT \"here\"\n"
               "INVERSE : PRINT SPC(3); \"inv\"\n"
               "COLOR \"white\", \"blue\" : PRINT \"wb\"\n"
               "PRINT \"key?\";\n"
               "SLEEP\n"
               "NORMAL\n"
               "PRINT \"after\"\n");

  struct winsize size {};
  size.ws_row = 24;
  size.ws_col = 80;
  TerminalRun run;
  run.child = forkpty(&run.master, nullptr, nullptr, &size);
  if (run.child < 0) GTEST_SKIP() << "no pseudo-terminal";
  if (run.child == 0) {
    if (chdir(folder.path().c_str()) != 0) _exit(126);
    execl(tarvel.c_str(), "tarvel", "screen.tvs", static_cast<char*>(nullptr));
    _exit(127);
  }

  const bool reached_sleep = run.read_until("key?");
  usleep(200 * 1000);  // SLEEP flushes the line before it waits
  ASSERT_EQ(::write(run.master, "a", 1), 1);
  const bool completed = run.read_until("Execution complete.");
  // The final key wait drops keys that came early: press until it ends.
  while (run.read_some(200)) {
    if (::write(run.master, "b", 1) != 1) break;
  }
  struct termios modes {};
  const bool have_modes = tcgetattr(run.master, &modes) == 0;
  int status = 0;
  if (waitpid(run.child, &status, WNOHANG) == 0) {
    kill(run.child, SIGKILL);
    waitpid(run.child, &status, 0);
  }
  close(run.master);

  ASSERT_TRUE(reached_sleep) << run.output;
  ASSERT_TRUE(completed) << run.output;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string& out = run.output;
  EXPECT_NE(out.find("\x1b[2J\x1b[H"), std::string::npos) << "CLS";
  EXPECT_NE(out.find("\x1b[93;49myellow"), std::string::npos) << "COLOR 14";
  EXPECT_NE(out.find("\x1b[3;10Hhere"), std::string::npos) << "LOCATE";
  EXPECT_NE(out.find("\x1b[30;47m   \x1b[93;49minv"), std::string::npos) << "INVERSE, then the current colours";
  EXPECT_NE(out.find("\x1b[37;44mwb"), std::string::npos) << "COLOR white, blue";
  // The key of SLEEP is not echoed; NORMAL is drawn over by the next item,
  // which takes the current colours again (already shown: no sequence).
  EXPECT_NE(out.find("\x1b[37;44mwb\r\nkey?after"), std::string::npos) << "SLEEP, NORMAL";
  // The colours are reset at the end, after the last thing drawn.
  const size_t reset = out.rfind("\x1b[0m");
  ASSERT_NE(reset, std::string::npos);
  EXPECT_EQ(out.find("\x1b[3", reset + 1), std::string::npos) << "colours after the reset";
  EXPECT_GT(reset, out.find("Execution complete."));
  // The key modes of SLEEP and the final wait are undone.
  ASSERT_TRUE(have_modes);
  EXPECT_NE(modes.c_lflag & ICANON, 0u);
  EXPECT_NE(modes.c_lflag & ECHO, 0u);
}

}  // namespace
}  // namespace tarvel
