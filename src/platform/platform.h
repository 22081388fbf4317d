#pragma once
// The platform seam: the only way the interpreter touches the terminal,
// keyboard, files, clock and processes. Everything outside src/platform
// goes through these functions; no system header leaks out of here.
//
// On a terminal the console shows the 16 colours as ANSI colours; in a pipe
// or file it writes plain text with a fixed width of 80. Tests can switch
// the console to a recording double (see recording_console below).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::platform {

// ---- Console -------------------------------------------------------------

// Writes text at the cursor in the current console colours.
void console_write(std::string_view text);
// Ends the line: the cursor moves to the start of the next line.
void console_newline();
// Sets the console foreground and background colours (0-15).
void console_set_colours(int fg, int bg);
// Sets the console foreground colour (0-15), keeping the background.
void console_set_foreground(int fg);
// Moves the cursor to a row and column, both counted from 1.
void console_locate(int row, int column);
// Clears the screen and puts the cursor at the top left.
void console_clear();
// The cursor's column, counted from 0 since the last line end.
int console_column();
// The screen width in columns (80 when not a terminal).
int console_width();
// Writes the bell character (code 7) to standard output.
void console_bell();
// Writes buffered output through to the terminal or pipe.
void console_flush();
// Reads one line with editing (on a terminal) or from standard input,
// without its line end. Returns nullopt at end of input.
std::optional<std::string> console_read_line(std::string_view prompt);

// ---- Keyboard ------------------------------------------------------------

// The next pending key as text (extended keys as two bytes, the first 0),
// or the empty text when none is waiting. Never blocks.
std::string keyboard_poll();
// Blocks until a key is pressed and returns it (empty text at end of input).
std::string keyboard_wait();

// ---- Delays and clock ----------------------------------------------------

void sleep_ms(int64_t milliseconds);
// Seconds since 1 January 1970 with a microsecond fraction.
double clock_seconds();
struct LocalTime {
  int year, month, day, hour, minute, second;
};
LocalTime clock_local_time();

// ---- Files ---------------------------------------------------------------

// The whole file as bytes; the empty text when it cannot be opened.
std::string read_whole_file(const std::string& path);

// ---- Processes -----------------------------------------------------------

// Runs a program with an argument vector (no shell) and waits for it.
// Returns its exit code, or -1 when it could not be started.
int run_program(const std::vector<std::string>& argv);

// ---- Recording double for tests ----------------------------------------

// While recording, console output is kept in memory instead of written:
// plain text, with colour changes and cursor moves as readable markers.
void recording_console_start();
// The text recorded since the start, e.g. "{fg 14}5{colours 7,0}\n".
std::string recording_console_take();
void recording_console_stop();

}  // namespace tarvel::platform
