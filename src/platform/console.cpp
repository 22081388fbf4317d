// The text console: a buffered writer that shows the 16 text-mode colours as
// ANSI colours on a terminal and writes plain text to pipes and files, and
// keeps track of the cursor's column. While the recording double is on,
// everything goes to memory with readable markers instead.
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/internal.h"
#include "platform/platform.h"

namespace tarvel::platform {
namespace {

// Output is collected here and written in large pieces, not per character.
constexpr size_t kOutputBufferBytes = 64 * 1024;
// Width of a pipe, a file, the recording double, or a terminal that does not say.
constexpr int kDefaultWidth = 80;
// Longest current line kept for Readline's redisplay of the INPUT line.
constexpr size_t kMaxLineText = 4096;
// Terminals place tab stops every 8 columns.
constexpr int kTabWidth = 8;
// Palette index (black, blue, green, cyan, red, magenta, brown, grey) to the
// ANSI colour number (ANSI orders black, red, green, yellow, blue, magenta,
// cyan, white).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Colours {
  int fg;
  int bg;
  bool operator==(const Colours&) const = default;
};
// Light grey on black is shown as the terminal's own default colours.
constexpr Colours kDefaultColours{7, 0};

char out_buffer[kOutputBufferBytes];
volatile size_t out_used = 0;  // read by the signal handler
volatile sig_atomic_t colours_shown = 0;  // the terminal shows non-default colours
volatile sig_atomic_t output_is_tty = -1;  // -1 until first asked
// The error number of the first failed write to standard output; output
// after it is dropped.
volatile sig_atomic_t output_error = 0;

Colours wanted = kDefaultColours;  // colours the interpreter has set
Colours shown = kDefaultColours;   // colours the terminal currently has
// Characters since the last line end: 64 bits, as a pipe or file line may
// grow without end.
int64_t column = 0;
int width = 0;  // 0 until first asked on a terminal
// The visible text of the current terminal line (for Readline, which
// mishandles colour sequences in a prompt that is already shown), and
// whether the line's start is known.
std::string line_text;
bool line_known = true;

bool recording_on = false;
std::string recorded;

bool terminal() {
  if (output_is_tty < 0) output_is_tty = isatty(STDOUT_FILENO) == 1 ? 1 : 0;
  return output_is_tty == 1;
}

// -1 until first asked.
int colours_on = -1;
int cursor_moves_on = -1;

// A terminal shows colours unless NO_COLOR is set or TERM is dumb.
bool colours() {
  if (colours_on < 0) colours_on = terminal() && internal::environment_allows_colours() ? 1 : 0;
  return colours_on == 1;
}

// A terminal takes cursor moves unless TERM is dumb; without them LOCATE,
// TAB and CLS do what they do in a pipe.
bool cursor_moves() {
  if (cursor_moves_on < 0) {
    cursor_moves_on = terminal() && internal::environment_allows_cursor_moves() ? 1 : 0;
  }
  return cursor_moves_on == 1;
}

// Writes bytes straight to standard output; async-signal-safe. A reader
// that has gone ends the process; any other failure is kept for
// console_write_error and drops all later output.
void write_all(const char* data, size_t size) {
  if (output_error != 0) return;
  const int error = internal::write_all_to(STDOUT_FILENO, data, size);
  if (error == EPIPE) internal::end_after_broken_pipe();
  if (error != 0) output_error = error;
}

void flush_output() {
  size_t used = out_used;
  out_used = 0;
  write_all(out_buffer, used);
}

// The escape sequence that shows a colour pair.
std::string colour_sequence(Colours c) {
  if (c == kDefaultColours) return "\x1b[0m";
  int fg = (c.fg < 8 ? 30 : 90) + kAnsiColour[c.fg & 7];
  int bg = c.bg == 0 ? 49 : (c.bg < 8 ? 40 : 100) + kAnsiColour[c.bg & 7];
  return "\x1b[" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
}

// Colour changes reach the terminal only when something is drawn.
void show_wanted_colours() {
  if (wanted == shown || !colours()) return;
  std::string seq = colour_sequence(wanted);
  internal::write_raw(seq);
  shown = wanted;
  colours_shown = shown == kDefaultColours ? 0 : 1;
}

// The column after text written from column col; wrap_width 0 means the
// line never wraps (pipes, files, the recording).
int64_t advance_column(int64_t col, std::string_view text, int wrap_width) {
  for (unsigned char ch : text) {
    if (ch >= 0x20 && ch != 0x7f) {
      if ((ch & 0xC0) == 0x80) continue;  // UTF-8 continuation byte
      ++col;
      if (wrap_width > 0 && col >= wrap_width) col = 0;
    } else if (ch == '\n' || ch == '\r') {
      col = 0;
    } else if (ch == '\t') {
      col = (col / kTabWidth + 1) * kTabWidth;
      if (wrap_width > 0 && col >= wrap_width) col = wrap_width - 1;
    } else if (ch == '\b' && col > 0) {
      --col;
    }
  }
  return col;
}

// Keeps the text of the current terminal line for Readline's redisplay.
void track_line(std::string_view text) {
  size_t last_newline = text.rfind('\n');
  if (last_newline != std::string_view::npos) {
    line_text.clear();
    line_known = true;
    text.remove_prefix(last_newline + 1);
  }
  if (!line_known) return;
  bool plain = std::none_of(text.begin(), text.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  if (!plain || line_text.size() + text.size() > kMaxLineText) {
    line_known = false;
    line_text.clear();
    return;
  }
  line_text.append(text);
}

void forget_line() {
  line_known = false;
  line_text.clear();
}

// Reaches a column right of the cursor with blanks (pipes and files),
// written in pieces of a fixed size.
void pad_to_column(int64_t target) {
  static constexpr size_t kPiece = 256;
  static const std::string blanks(kPiece, ' ');
  while (column < target) {
    const auto n = static_cast<size_t>(std::min<int64_t>(target - column, kPiece));
    internal::write_raw(std::string_view(blanks.data(), n));
    column += static_cast<int64_t>(n);
  }
}

}  // namespace

// ---- Internal services for the other platform files ----

int internal::write_all_to(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;  // nothing taken: the device will take nothing
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

void internal::write_raw(std::string_view bytes) {
  ensure_exit_hook();
  if (bytes.size() > kOutputBufferBytes - out_used) flush_output();
  if (bytes.size() >= kOutputBufferBytes) {
    write_all(bytes.data(), bytes.size());
    return;
  }
  std::memcpy(out_buffer + out_used, bytes.data(), bytes.size());
  out_used = out_used + bytes.size();
}

bool internal::recording() { return recording_on; }

std::optional<std::string> internal::terminal_line_so_far() {
  if (!line_known) return std::nullopt;
  return line_text;
}

bool internal::environment_allows_colours() {
  return std::getenv("NO_COLOR") == nullptr && environment_allows_cursor_moves();
}

bool internal::environment_allows_cursor_moves() {
  const char* term = std::getenv("TERM");
  return term == nullptr || std::string_view(term) != "dumb";
}

void internal::note_typed_line(int typed_columns, bool keep_line) {
  if (!keep_line || !cursor_moves()) {
    column = 0;
    line_text.clear();
    line_known = true;
    return;
  }
  // Readline has ended the line: go back up to the end of the typed text.
  const auto end = static_cast<int>((column + typed_columns) % console_width());
  write_raw("\x1b[A\x1b[" + std::to_string(end + 1) + "G");
  column = end;
  forget_line();
}

void internal::emergency_flush_and_reset(bool end_line) {
  flush_output();
  if (colours_shown) {
    static const char reset[] = "\x1b[0m";
    write_all(reset, sizeof reset - 1);
    colours_shown = 0;
  }
  if (end_line && output_is_tty == 1 && column != 0) {
    write_all("\n", 1);
    column = 0;
  }
}

int internal::display_columns(std::string_view text) {
  return static_cast<int>(std::min<int64_t>(advance_column(0, text, 0), INT32_MAX));
}

// ---- Console operations ----

bool console_is_terminal() { return terminal(); }

bool console_shows_colours() { return colours(); }

void console_write(std::string_view text) {
  if (recording_on) {
    recorded.append(text);
    column = advance_column(column, text, 0);
  } else if (terminal()) {
    show_wanted_colours();
    internal::write_raw(text);
    track_line(text);
    column = advance_column(column, text, console_width());
  } else {
    internal::write_raw(text);
    column = advance_column(column, text, 0);
  }
}

void console_newline() {
  column = 0;
  if (recording_on) {
    recorded += '\n';
    return;
  }
  internal::write_raw("\n");
  line_text.clear();
  line_known = true;
  // A terminal shows each finished line at once (as line-buffered output
  // does), so a long computation after a PRINT does not hide it; pipes and
  // files keep the large buffer.
  if (terminal()) flush_output();
}

void console_set_colours(int fg, int bg) {
  wanted = {fg & 15, bg & 15};
  if (recording_on) {
    recorded += "{colours " + std::to_string(fg & 15) + "," + std::to_string(bg & 15) + "}";
  }
}

void console_set_foreground(int fg) {
  wanted.fg = fg & 15;
  if (recording_on) recorded += "{fg " + std::to_string(fg & 15) + "}";
}

void console_locate(int row, int col) {
  row = std::max(row, 1);
  col = std::max(col, 1);
  if (recording_on) {
    recorded += "{locate " + std::to_string(row) + "," + std::to_string(col) + "}";
    column = col - 1;
  } else if (cursor_moves()) {
    internal::write_raw("\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H");
    column = std::min(col, console_width()) - 1;
    forget_line();
  } else {
    pad_to_column(int64_t{col} - 1);
  }
}

void console_move_to_column(int col) {
  col = std::max(col, 0);
  if (recording_on) {
    recorded += "{column " + std::to_string(col) + "}";
    column = col;
  } else if (cursor_moves()) {
    internal::write_raw("\x1b[" + std::to_string(col + 1) + "G");
    column = std::min(col, console_width() - 1);
    forget_line();
  } else {
    pad_to_column(col);
  }
}

void console_clear() {
  if (recording_on) {
    recorded += "{cls}";
    column = 0;
  } else if (cursor_moves()) {
    show_wanted_colours();  // the cleared screen takes the background colour
    internal::write_raw("\x1b[2J\x1b[H");
    column = 0;
    line_text.clear();
    line_known = true;
  }
}

int64_t console_column() { return column; }

int console_width() {
  if (recording_on || !terminal()) return kDefaultWidth;
  if (width == 0 || internal::width_may_have_changed()) {
    struct winsize size {};
    bool known = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0;
    width = known ? size.ws_col : kDefaultWidth;
  }
  return width;
}

void console_bell() {
  if (recording_on) {
    recorded += '\a';
  } else {
    internal::write_raw("\a");
  }
}

void console_flush() {
  if (recording_on) return;
  flush_output();
}

int console_write_error() { return output_error; }

// ---- Recording double ----

void recording_console_start() {
  recording_on = true;
  recorded.clear();
  internal::recorded_input().clear();
  column = 0;
}

std::string recording_console_take() {
  std::string out;
  out.swap(recorded);
  return out;
}

void recording_console_feed(std::string_view input) { internal::recorded_input().append(input); }

void recording_console_stop() {
  recording_on = false;
  recorded.clear();
  internal::recorded_input().clear();
  column = 0;
}

}  // namespace tarvel::platform
