#pragma once
// Shared state of the platform files; not used outside src/platform.

#include <poll.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tarvel::platform::internal {

// ---- Output (console.cpp) ----

// Appends bytes to the output buffer without any column bookkeeping.
void write_raw(std::string_view bytes);
// Writes bytes straight to a file descriptor, retrying after signals;
// async-signal-safe. Returns 0, or the system's error number of a write
// that failed (the rest is dropped then).
int write_all_to(int fd, const char* data, size_t size);
// Whether the recording double is active.
bool recording();
// The text written on the current terminal line, without colour
// sequences; nullopt when the line's start is unknown.
std::optional<std::string> terminal_line_so_far();
// Tells the console that a line of the given width in columns was typed
// after the cursor (by Readline) and the line was ended.
void note_typed_line(int typed_columns, bool keep_line);
// Writes what is buffered and resets the colours with only
// async-signal-safe calls (for signal handlers and exit); with end_line a
// terminal line left unfinished is ended, so the shell's prompt starts on
// a line of its own.
void emergency_flush_and_reset(bool end_line);
// What the environment lets a terminal be sent: colours and dim text
// unless NO_COLOR is set (any value) or TERM is dumb; cursor moves unless
// TERM is dumb.
bool environment_allows_colours();
bool environment_allows_cursor_moves();
// Columns that a text takes on the screen (UTF-8 code points that print).
int display_columns(std::string_view text);

// ---- Line editing on a terminal (prompt.cpp: GNU Readline) ----

// An INPUT line typed on the terminal, edited, with history; the cursor
// stays after it with keep_line. nullopt at end of input or after Ctrl+C.
std::optional<std::string> read_edited_line(bool keep_line);
// A line typed at the interactive prompt, which is shown first.
PromptReply read_edited_prompt(std::string_view prompt);

// ---- Terminal modes (terminal.cpp) ----

// Key mode: no line buffering, no echo, Enter read as a carriage return.
// It stays on once entered, until the terminal is restored.
void enter_key_mode();
// Back to the terminal's own modes; returns whether key mode was on.
bool leave_key_mode();
// Marks the output terminal's width as possibly changed.
bool width_may_have_changed();
// Whether Ctrl+C is being caught (platform::interrupt_catch).
bool catching_interrupts();
// poll() that is not left waiting by a Ctrl+C pressed just before it: while
// interrupts are caught, one already noted (or arriving during the wait)
// makes it return -1 with errno EINTR. timeout_ms < 0 waits without end.
int wait_unless_interrupted(struct pollfd* requests, unsigned long count, int timeout_ms);
// Makes sure the exit hook that restores the terminal is registered.
void ensure_exit_hook();
// Standard output's reader has gone (EPIPE, also when SIGPIPE is ignored):
// ends the process as SIGPIPE would, after the interrupt clean-up.
// Async-signal-safe.
[[noreturn]] void end_after_broken_pipe();

// ---- Standard input (keyboard.cpp) ----

// Bytes read from standard input and not consumed yet.
std::string& input_pending();
// Reads what standard input has, waiting up to timeout_ms (-1: without
// limit). Returns false when nothing more will come (end of input).
bool input_fill(int timeout_ms);
// The next line of standard input, without its line end (LF or CR LF); at
// the end of input the rest when it is not empty, else nullopt; also
// nullopt when Ctrl+C is pending (line_input.cpp).
std::optional<std::string> read_input_line();
// The bytes fed to the recording double and not consumed yet.
std::string& recorded_input();

}  // namespace tarvel::platform::internal
