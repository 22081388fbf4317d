// The channel table and its operations.
#include "exec/channels.h"

#include <string>

#include "base/ascii.h"
#include "base/messages.h"
#include "base/report.h"
#include "exec/runtime.h"
#include "exec/write_errors.h"
#include "parser/parser.h"
#include "platform/channel_files.h"
#include "platform/platform.h"
#include "text/number_text.h"

namespace tarvel {
namespace {

// One row of the mode table. The view points at a string literal, so the table owns no text and
// needs no set-up at run time.
struct ModeWord {
  std::string_view word;
  ChannelMode mode;
};

// OPEN mode words and their short forms, compared trimmed in lower case.
constexpr ModeWord kModeWords[] = {
    {"input", ChannelMode::INPUT},   {"i", ChannelMode::INPUT},        {"r", ChannelMode::INPUT},
    {"output", ChannelMode::OUTPUT}, {"o", ChannelMode::OUTPUT},       {"w", ChannelMode::OUTPUT},
    {"append", ChannelMode::APPEND}, {"a", ChannelMode::APPEND},       {"binary", ChannelMode::BINARY},
    {"b", ChannelMode::BINARY},      {"rw", ChannelMode::BINARY},      {"random", ChannelMode::RANDOM},
};

// CLOSED doubles as "no such word", which open_channel tests for. The whole word has to match: "
// RW " becomes "rw" and gives BINARY, while "in" matches no row and gives CLOSED.
ChannelMode mode_of_text(std::string_view text) {
  const std::string lowered = lower_case(trim_spaces(text));
  for (const ModeWord& m : kModeWords)
    if (lowered == m.word) return m.mode;
  return ChannelMode::CLOSED;
}

// Binary and random channels read and write at any position.
platform::FileOpenMode file_mode_of(ChannelMode mode) {
  switch (mode) {
    case ChannelMode::INPUT: return platform::FileOpenMode::READ;
    case ChannelMode::OUTPUT: return platform::FileOpenMode::WRITE;
    case ChannelMode::APPEND: return platform::FileOpenMode::APPEND;
    // CLOSED is listed only to keep the switch complete; open_channel turns it away before asking
    // for a file mode.
    case ChannelMode::CLOSED:
    case ChannelMode::BINARY:
    case ChannelMode::RANDOM: return platform::FileOpenMode::READ_WRITE;
  }
  return platform::FileOpenMode::READ;
}

// Guards the table index: channel_entry and name_of subtract 1 and check nothing, so a 0 let
// through would become a huge size_t.
bool in_range(int32_t c) { return c >= 1 && c <= CHANNEL_COUNT; }

// One message line: the text and a number with a blank before it when it
// is not negative.
void report(std::string_view text, int64_t number) {
  report_error(text, spaced_integer_text(number));
}

void report(std::string_view text) { report_error(text); }

// Registers the Ctrl+C clean-up the first time a channel opens: the files
// are written and closed with signal-safe calls only, and nothing is told.
void ensure_interrupt_cleanup() {
  // Set once for the whole process, so later opens return at the next line even after every
  // channel has been closed.
  static bool registered = false;
  if (registered) return;
  registered = true;
  platform::set_interrupt_cleanup(platform::file_close_all);
}

// The file names as OPEN got them, for the messages of failed writes.
std::array<std::string, CHANNEL_COUNT> channel_names;

// Needs c in 1..32. CLOSE leaves the name in place, and the next successful OPEN on the channel
// replaces it.
std::string& name_of(int32_t c) { return channel_names[static_cast<size_t>(c - 1)]; }

// Closes the file of an open channel, telling a failed write.
void close_open_channel(int32_t c) {
  Channel& ch = channel_entry(c);
  const int error = platform::file_close(ch.file);
  // Copied before the reset below, since ch refers to the table entry itself and would read false
  // afterwards.
  const bool told = ch.write_error_told;
  // The entry is closed before any message goes out. The name lives outside the entry, so it is
  // still there for the message.
  ch = Channel{};
  if (!told) tell_file_write_error(name_of(c), error);
}

}  // namespace

ChannelTable& channel_table() {
  static ChannelTable table;
  return table;
}

// Gives the live entry, not a copy: channel 1 is entries[0], channel 32 is entries[31].
Channel& channel_entry(int32_t c) { return channel_table().entries[static_cast<size_t>(c - 1)]; }

int32_t channel_for_io(int32_t c, bool for_input, bool for_output) {
  if (!in_range(c)) {
    report("Bad file number: #", c);
    return 0;
  }
  const Channel& ch = channel_entry(c);
  if (ch.mode == ChannelMode::CLOSED) {
    report("File channel not open: #", c);
    return 0;
  }
  // BINARY and RANDOM pass both direction tests. The queries and SEEK pass false for both flags,
  // so for them only the number and the open state count.
  if (for_input && (ch.mode == ChannelMode::OUTPUT || ch.mode == ChannelMode::APPEND)) {
    report("Bad file mode for input on channel #", c);
    return 0;
  }
  if (for_output && ch.mode == ChannelMode::INPUT) {
    report("Bad file mode for output on channel #", c);
    return 0;
  }
  return ch.file;
}

bool open_channel(std::string_view name, std::string_view mode_text, int32_t c) {
  if (!in_range(c)) {
    report_error("Invalid file channel (#1..#",
                    spaced_integer_text(CHANNEL_COUNT) + "): " + spaced_integer_text(c));
    return false;
  }
  if (channel_entry(c).mode != ChannelMode::CLOSED) {
    report("File channel already open: #", c);
    return false;
  }
  // Tested before the mode word, so with no handle left even a misspelt mode gets the message
  // about too many open files.
  if (!platform::file_handle_available()) {
    report(msg::kTooManyOpenFiles);
    return false;
  }
  const ChannelMode mode = mode_of_text(mode_text);
  if (mode == ChannelMode::CLOSED) {
    report_error("Invalid file open mode: ", mode_text);
    return false;
  }
  const std::string file_name(name);
  const int32_t file = platform::file_open(file_name, file_mode_of(mode));
  if (file == 0) {
    report_error("Cannot open file: ", file_name);
    return false;
  }
  ensure_interrupt_cleanup();
  // Written only after the file has opened, so every failure above leaves the entry closed. The
  // column starts at 0 for APPEND too, whatever the file's last line holds.
  channel_entry(c) = Channel{file, mode, 0, false};
  name_of(c) = file_name;
  return true;
}

void close_channel(int32_t c) {
  if (!in_range(c)) {
    report("Invalid file channel in CLOSE: #", c);
    return;
  }
  if (channel_entry(c).mode == ChannelMode::CLOSED) return;
  close_open_channel(c);
}

void close_all_channels() {
  for (int32_t c = 1; c <= CHANNEL_COUNT; ++c)
    if (channel_entry(c).mode != ChannelMode::CLOSED) close_open_channel(c);
}

// Needs c in range and open. The flag silences only the message: the result stays true for as long
// as the platform reports an error.
bool tell_channel_write_error(int32_t c) {
  Channel& ch = channel_entry(c);
  const int error = platform::file_write_error(ch.file);
  if (error == 0) return false;
  if (!ch.write_error_told) {
    ch.write_error_told = true;
    tell_file_write_error(name_of(c), error);
  }
  return true;
}

// With #1 and #3 open this gives 2. Nothing is reserved, so asking again before an OPEN gives 2
// again.
int32_t free_channel() {
  for (int32_t c = 1; c <= CHANNEL_COUNT; ++c)
    if (channel_entry(c).mode == ChannelMode::CLOSED) return c;
  report(msg::kTooManyOpenFiles);
  return 0;
}

bool channel_eof(int32_t c) {
  const int32_t file = channel_for_io(c, false, false);
  // The handle test comes first so that 0 never reaches the platform call.
  return file == 0 || platform::file_at_end(file);
}

int64_t channel_length(int32_t c) {
  const int32_t file = channel_for_io(c, false, false);
  return file == 0 ? 0 : platform::file_length(file);
}

int64_t channel_position(int32_t c) {
  const int32_t file = channel_for_io(c, false, false);
  // Offset 0 is position 1, which leaves 0 free to mean a bad or closed channel.
  return file == 0 ? 0 : platform::file_position(file) + 1;
}

bool seek_channel(int32_t c, int64_t position) {
  const int32_t file = channel_for_io(c, false, false);
  if (file == 0) return false;
  if (position < 1) {
    report("Illegal file position in SEEK (must be >= 1): ", position);
    return false;
  }
  // Undoes the + 1 of channel_position: position 1 goes to offset 0. There is no upper limit here.
  platform::file_seek(file, position - 1);
  // PRINT # zones and TAB count from the new position as if a line began there, even when it falls
  // inside one.
  channel_entry(c).column = 0;
  return !tell_channel_write_error(c);  // the seek wrote what was buffered
}

// Blanks around the name are dropped here and in KILL and NAME, while open_channel uses the name
// exactly as given.
bool file_exists_test(std::string_view name) {
  return platform::file_exists(std::string(trim_spaces(name)));
}

bool kill_file(std::string_view name) {
  const std::string file_name(trim_spaces(name));
  if (platform::file_delete(file_name)) return true;
  report_error("Cannot delete file (KILL): ", file_name);
  return false;
}

bool rename_file(std::string_view old_name, std::string_view new_name) {
  const std::string from(trim_spaces(old_name));
  const std::string to(trim_spaces(new_name));
  if (platform::file_rename(from, to)) return true;
  report_error("Cannot rename file (NAME): ", from + " -> " + to);
  return false;
}

}  // namespace tarvel
