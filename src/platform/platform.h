#pragma once
// The platform seam: the only way the interpreter touches the terminal,
// keyboard, files, clock and processes. Everything outside src/platform
// goes through these functions; no system header leaks out of here.
//
// On a terminal the console shows the 16 colours as ANSI colours, moves the
// cursor with escape sequences and reads INPUT lines with GNU Readline. In a
// pipe or file it writes plain text with no escape sequences and a fixed
// width of 80. Tests can switch the console to a recording double (see
// recording_console below).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::platform {

// ---- Process start and end ----------------------------------------------

// Prepares the process: the terminal is restored at every exit (normal
// exit, exit_process, Ctrl+C), and window size changes are noticed.
// The console also works without it (tests), minus the signal handling.
void init();
// Ends the process with an exit code after flushing the console and
// restoring the terminal.
[[noreturn]] void exit_process(int code);
// Sets a function that Ctrl+C (also SIGTERM, SIGHUP, SIGQUIT and a closed
// output pipe) runs before the process ends (for example to flush and
// close open files). It runs inside the signal handler.
void set_interrupt_cleanup(void (*cleanup)());
// While catching (the interactive mode), Ctrl+C does not end the process:
// it is noted, interrupt_pending tells whether it was pressed, and
// interrupt_take also forgets it. Blocking waits for keys and pauses end
// early once it was pressed. Switching catching on or off forgets it.
void interrupt_catch(bool on);
bool interrupt_pending();
bool interrupt_take();

// ---- Console -------------------------------------------------------------

// Whether the console output goes to a terminal (colours and cursor moves
// shown) rather than a pipe or file.
bool console_is_terminal();
// Whether the console shows colours (a terminal, NO_COLOR not set, TERM
// not dumb); text styles such as dim follow the same rule.
bool console_shows_colours();
// Writes text at the cursor in the current console colours.
void console_write(std::string_view text);
// Ends the line: the cursor moves to the start of the next line.
void console_newline();
// Sets the console foreground and background colours (0-15).
void console_set_colours(int fg, int bg);
// Sets the console foreground colour (0-15), keeping the background.
void console_set_foreground(int fg);
// Moves the cursor to a row and column, both counted from 1. Not on a
// terminal the row is unknown: a column right of the cursor is reached
// with blanks, anything else writes nothing.
void console_locate(int row, int column);
// Moves the cursor to a column of its line, counted from 0 (TAB). Not on a
// terminal a column right of the cursor is reached with blanks.
void console_move_to_column(int column);
// Clears the screen and puts the cursor at the top left (nothing when not
// a terminal).
void console_clear();
// The cursor's column, counted from 0 since the last line end; on a
// terminal it wraps at the right edge and follows LOCATE.
int64_t console_column();
// The screen width in columns (80 when not a terminal).
int console_width();
// Writes the bell character (code 7) to standard output.
void console_bell();
// Writes buffered output through to the terminal or pipe. When the reader
// of standard output has gone (a closed pipe), the process ends as after
// SIGPIPE, whatever that signal's disposition.
void console_flush();
// The system's error number of the first write to standard output that
// failed for another reason (a full disk, /dev/full), or 0. All output
// after it is dropped.
[[nodiscard]] int console_write_error();
// The system's description of an error number ("No space left on device").
[[nodiscard]] std::string system_error_text(int error_number);
// Reads one line, without its line end: with Readline line editing and
// history on a terminal, otherwise from standard input, echoing it so the
// output reads like the screen. The prompt is written first. With
// keep_line the cursor stays after the typed text instead of moving to the
// next line. Returns nullopt at end of input.
std::optional<std::string> console_read_line(std::string_view prompt, bool keep_line = false);

// ---- The interactive prompt ---------------------------------------------

// Whether the prompt is on a terminal (keys and console both): then it is
// read with Readline, with line editing, history and Tab completion.
bool prompt_is_terminal();
struct PromptReply {
  enum Kind { LINE, INTERRUPTED, ENDED } kind = ENDED;
  std::string line;  // for LINE
};
// Reads one line at the prompt. On a terminal the prompt is shown, Ctrl+C
// drops the line being typed (INTERRUPTED) and Ctrl+D on an empty line
// ends (ENDED); a line that is not empty goes into the history. Otherwise
// the next line of standard input is read and nothing is written.
PromptReply prompt_read(std::string_view prompt);
// The words Tab completes: the function lists every candidate; those that
// start with what was typed (letter case ignored) are offered.
void prompt_set_completions(std::vector<std::string> (*candidates)());
// Keeps the history in a file: reads what it holds now and appends every
// later line. False (and no history file) when it cannot be read or made.
bool prompt_use_history_file(const std::string& path);

// ---- Standard error ------------------------------------------------------

// Whether standard error is a terminal showing the same screen as the
// console output (then a note there appears on the console's line).
// False while recording.
bool error_shares_console();
// Whether standard error ends up where the console output does: that
// terminal, or the same file or pipe (2>&1). False while recording.
bool error_merges_with_console();
// Writes text to standard error at once, after the console output buffered
// so far, so that the two stay in order where they meet. While recording
// the text is kept for recording_errors_take instead.
void error_write(std::string_view text);
// A hint on a terminal's standard error while the process waits there (dim
// where colours are shown), erased again by error_erase_hint. Nothing when
// standard error is not a terminal.
void error_show_hint(std::string_view text);
void error_erase_hint();
// The standard-error text written while recording since the last take.
std::string recording_errors_take();

// ---- Keyboard ------------------------------------------------------------

// Whether keys come from a terminal (otherwise from a pipe or file).
bool keyboard_is_terminal();
// The next pending key as text, or the empty text when none is waiting.
// Never blocks. Extended keys are two bytes, the first 0 and the second
// the PC scan code: up 72, down 80, left 75, right 77, home 71, end 79,
// pgup 73, pgdn 81, ins 82, del 83, F1-F10 59-68, F11 133, F12 134.
// Enter is "\r" (13), Backspace "\b" (8), Escape "\x1b" (27).
std::string keyboard_poll();
// Blocks until a key is pressed and returns it (empty text at end of input).
std::string keyboard_wait();
// Whether no key can ever arrive again: standard input has ended and every
// key read from it has been taken (never true for the recording double).
bool keyboard_ended();

// ---- Delays and clock ----------------------------------------------------

// Waits without reacting to keys (console output is flushed first).
void sleep_ms(int64_t milliseconds);
// Seconds since 1 January 1970 with a microsecond fraction.
double clock_seconds();
struct LocalTime {
  int year, month, day, hour, minute, second;
};
LocalTime clock_local_time();

// ---- Files ---------------------------------------------------------------

// Files larger than this are not read whole: no script or text file of the
// language comes near it, and the memory must stay bounded.
inline constexpr int64_t MAX_WHOLE_FILE_BYTES = int64_t{256} << 20;
// The whole file as raw bytes; the empty text when it cannot be read or is
// larger than MAX_WHOLE_FILE_BYTES.
std::string read_whole_file(const std::string& path);
// Whether the named file is larger than read_whole_file reads.
[[nodiscard]] bool file_too_large_to_read(const std::string& path);
// Writes the bytes as the whole file (created or emptied first); false
// when it cannot be written.
bool write_whole_file(const std::string& path, std::string_view bytes);
// A folder and the folders above it, made where missing (mode 700); true
// when the folder exists and can be written to.
bool make_folders(const std::string& path);
// The value of an environment variable, or nullopt when it is not set.
std::optional<std::string> environment_variable(const char* name);

// The path of the running interpreter's own binary; empty when unknown.
std::string executable_path();

// The whole of standard input (a script given as "-"); the empty text when
// it is empty or too large. Keys and INPUT then meet the end of input.
std::string read_standard_input();

// ---- Processes -----------------------------------------------------------

// Runs a program with an argument vector (no shell, searched on PATH) and
// waits for it. Returns its exit code (128 + signal when killed by one),
// or -1 when it could not be started.
int run_program(const std::vector<std::string>& argv);

// The lowest address the calling thread's stack may grow down to (the
// stack size limit of the thread, which for the main thread is the
// process's RLIMIT_STACK), or 0 when the system does not tell.
uintptr_t stack_floor_address();

// ---- Recording double for tests ----------------------------------------

// While recording, console output is kept in memory instead of written:
// plain text, with colour changes and cursor moves as readable markers:
// "{fg N}", "{colours F,B}", "{locate R,C}", "{column C}", "{cls}"; a line
// end is "\n" and the bell "\a". The width is 80 and the column counts
// from 0 when recording starts. Keys and INPUT lines come from the text
// given to recording_console_feed (one byte per key, a line feed read as
// Enter), and INPUT lines are echoed into the recording.
void recording_console_start();
// The text recorded since the start or the last take, e.g.
// "{fg 14}5{colours 7,0}\n".
std::string recording_console_take();
// Adds text that keyboard reads and INPUT lines consume while recording.
void recording_console_feed(std::string_view input);
void recording_console_stop();

}  // namespace tarvel::platform
