#pragma once
// The script's file channels #1..#32: the ChannelTable, the checks every
// channel use goes through, OPEN/CLOSE/SEEK/KILL/NAME and the channel
// queries behind EOF, LOF, LOC/TELL/SEEK, FREEFILE and FILEEXISTS.
//
// Each failing operation prints its message line itself (numbers with a
// blank before a non-negative value); the statements decide whether it
// halts. Positions seen by scripts count from 1 for the first byte.

#include <array>
#include <cstdint>
#include <string_view>

#include "ast/stmt.h"

namespace tarvel {

// Channels #1..#32.
inline constexpr int32_t CHANNEL_COUNT = 32;

enum class ChannelMode : int32_t { CLOSED = 0, INPUT = 1, OUTPUT = 2, APPEND = 3, BINARY = 4, RANDOM = 5 };

struct Channel {
  int32_t file = 0;  // platform file handle; 0 = closed
  ChannelMode mode = ChannelMode::CLOSED;
  int64_t column = 0;  // characters written since the last line end (PRINT # zones, TAB)
  bool write_error_told = false;  // a failed write to the file has been told
};

struct ChannelTable {
  std::array<Channel, CHANNEL_COUNT> entries{};  // entries[0] is channel #1
};

// The process-wide table.
ChannelTable& channel_table();
// The entry of channel c (1..32); the caller has checked the number.
Channel& channel_entry(int32_t c);

// The checks of every channel use, in order: number 1..32, open, not
// output/append when reading, not input when writing. Returns the file
// handle, or 0 after printing the message.
int32_t channel_for_io(int32_t c, bool for_input, bool for_output);

// OPEN name FOR mode AS #c. The mode text is compared trimmed and in lower
// case ("input"/"i"/"r", "output"/"o"/"w", "append"/"a",
// "binary"/"b"/"rw", "random"); the name is used as written. False after
// printing the message; a failed OPEN leaves the channel closed.
bool open_channel(std::string_view name, std::string_view mode, int32_t c);
// CLOSE #c: writes and closes; a closed channel is left alone; a number
// outside 1..32 only warns. A write that failed is told (and halts).
void close_channel(int32_t c);
// CLOSE without channels, and the end of every run: all channels closed,
// their data on disk, failed writes told.
void close_all_channels();
// Tells a failed write to channel c's file (it halts), unless told before.
// True when the channel's writes have failed.
bool tell_channel_write_error(int32_t c);
// FREEFILE: the lowest closed channel, or 0 after the no-free-channel
// message.
int32_t free_channel();

// Queries: the messages of channel_for_io for a bad or closed channel,
// never a halt. EOF is true then; LOF and the position are 0.
bool channel_eof(int32_t c);
int64_t channel_length(int32_t c);
int64_t channel_position(int32_t c);  // from 1

// SEEK #c, p: p counts from 1. False after a message.
bool seek_channel(int32_t c, int64_t position);

// FILEEXISTS: the trimmed name names a readable file. Prints nothing.
bool file_exists_test(std::string_view name);
// KILL name: deletes the file (trimmed name). False after the message.
bool kill_file(std::string_view name);
// NAME old AS new (trimmed names); an existing new name is refused. False
// after the message.
bool rename_file(std::string_view old_name, std::string_view new_name);

// ---- Statements (each returns `jumped`: true after a halting message) ----

// OPEN file FOR mode AS [#]ch
bool exec_open(const OpenStmt& stmt);
// CLOSE [[#]ch {, [#]ch}]
bool exec_close(const CloseStmt& stmt);
// SEEK [#]ch, pos | KILL file | NAME old AS new
bool exec_file_op(const FileOpStmt& stmt);

}  // namespace tarvel
