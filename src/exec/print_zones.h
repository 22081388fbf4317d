#pragma once
// Where PRINT output lands: the 14-column print zones of ",", TAB(n) and
// SPC(n), for the console and for files. A destination keeps its current
// column (characters since its last line end, from 0); the console has the
// screen width as line width, files have none.

#include <cstdint>
#include <string_view>

namespace tarvel {

// Width of one print zone.
inline constexpr int PRINT_ZONE_WIDTH = 14;

// An output destination: the console, or a file written by PRINT #.
struct PrintDest {
  void* context = nullptr;
  void (*write)(void* context, std::string_view text) = nullptr;
  void (*newline)(void* context) = nullptr;  // CR LF in files
  int64_t (*column)(void* context) = nullptr;  // current column, from 0
  int line_width = 0;                         // 0: no line width (files)
  bool is_console = false;                    // colours apply, TAB wraps by width
};

// The console as a destination (width = the screen width).
[[nodiscard]] PrintDest console_dest();

// "," : to the start of the next zone; a line end instead when the zone
// would start past the line width.
void advance_to_next_zone(PrintDest& dest);
// TAB(n): n floored (below 1 becomes 1), columns from 1; on the console n
// beyond the screen width is taken modulo the width. Left of the current
// column, a line end comes first; then blanks up to column n.
void tab_to_column(PrintDest& dest, double n);
// SPC(n): n floored; n blanks when n >= 1.
void write_spaces(PrintDest& dest, double n);

}  // namespace tarvel
