// Provisional plain-text platform, replaced by the real console and
// keyboard layer. Writes to standard output with no colours.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "platform/platform.h"

namespace tarvel::platform {
namespace {
// A plain-text console that sends output to stdout or, while recording, to a string in which
// colour changes and cursor moves appear as readable markers. Text, line ends and the bell go
// through emit, which picks the target, while the markers are added only when recording and
// otherwise vanish. The column is tracked beside the output by the write, newline and clear calls.
int column = 0;
bool recording = false;
std::string recorded;

void emit(std::string_view s) {
  if (recording) {
    recorded.append(s);
  } else {
    std::fwrite(s.data(), 1, s.size(), stdout);
  }
}
}  // namespace

void console_write(std::string_view text) {
  emit(text);
  column += static_cast<int>(text.size());
}
void console_newline() {
  emit("\n");
  column = 0;
}
void console_set_colours(int fg, int bg) {
  if (recording) recorded += "{colours " + std::to_string(fg) + "," + std::to_string(bg) + "}";
}
void console_set_foreground(int fg) {
  if (recording) recorded += "{fg " + std::to_string(fg) + "}";
}
void console_locate(int row, int col) {
  if (recording) recorded += "{locate " + std::to_string(row) + "," + std::to_string(col) + "}";
}
void console_clear() {
  if (recording) recorded += "{cls}";
  column = 0;
}
int console_column() { return column; }
int console_width() { return 80; }
void console_bell() { emit("\a"); }
void console_flush() { std::fflush(stdout); }
std::optional<std::string> console_read_line(std::string_view prompt) {
  console_write(prompt);
  console_flush();
  std::string line;
  // Nothing is echoed at end of input, so the prompt's line stays open and the column stays after
  // the prompt.
  if (!std::getline(std::cin, line)) return std::nullopt;
  // getline removes the line feed only, so a line ended by CR LF still carries its CR here.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  emit(line);
  console_newline();
  return line;
}
std::string keyboard_poll() { return ""; }
std::string keyboard_wait() {
  int c = std::getchar();
  // The EOF test comes before the cast to char, so a byte of 0xFF is still told apart from the end
  // of input.
  return c == EOF ? std::string() : std::string(1, static_cast<char>(c));
}
void sleep_ms(int64_t ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
double clock_seconds() {
  using namespace std::chrono;
  // Counting in microseconds before dividing keeps the fraction: 1500000 becomes 1.5.
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() / 1e6;
}
LocalTime clock_local_time() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}
std::string read_whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
int run_program(const std::vector<std::string>&) { return -1; }
void recording_console_start() {
  recording = true;
  recorded.clear();
}
std::string recording_console_take() {
  std::string out;
  // The swap empties the recording without ending it, so the next take returns only what was added
  // since.
  out.swap(recorded);
  return out;
}
// The recorded text is kept, so it can still be taken after the stop; the next start clears it.
void recording_console_stop() { recording = false; }

}  // namespace tarvel::platform
