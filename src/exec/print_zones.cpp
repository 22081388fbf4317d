// Print zones, TAB and SPC.
#include "exec/print_zones.h"

#include <cmath>
#include <string>

#include "eval/arg_rules.h"
#include "platform/platform.h"

namespace tarvel {

namespace {

void console_write(void*, std::string_view text) { platform::console_write(text); }
void console_newline(void*) { platform::console_newline(); }
int64_t console_column(void*) { return platform::console_column(); }

// Blanks are written in pieces of this size, so a huge SPC or TAB never
// builds a huge text.
constexpr int64_t kBlankChunk = 256;

void write_blanks(PrintDest& dest, int64_t n) {
  static const std::string blanks(kBlankChunk, ' ');
  while (n > 0) {
    const int64_t k = n < kBlankChunk ? n : kBlankChunk;
    dest.write(dest.context, std::string_view(blanks.data(), static_cast<size_t>(k)));
    n -= k;
  }
}

}  // namespace

PrintDest console_dest() {
  PrintDest d;
  d.write = console_write;
  d.newline = console_newline;
  d.column = console_column;
  d.line_width = platform::console_width();
  d.is_console = true;
  return d;
}

// "," moves to column (c div 14 + 1) * 14, so always at least one column.
void advance_to_next_zone(PrintDest& dest) {
  const int64_t c = dest.column(dest.context);
  const int64_t z = (c / PRINT_ZONE_WIDTH + 1) * PRINT_ZONE_WIDTH;
  if (dest.line_width > 0 && z + 1 > dest.line_width) {
    dest.newline(dest.context);
    return;
  }
  write_blanks(dest, z - c);
}

// TAB(n), columns counted from 1: at or past column n a line end comes
// first. On the console the cursor is then moved to column n (blanks when
// the console is not a terminal); in a file blanks lead up to column n.
void tab_to_column(PrintDest& dest, double n) {
  int64_t col = to_count(n);
  if (col < 1) col = 1;
  if (dest.is_console && dest.line_width > 0 && col > dest.line_width) {
    col %= dest.line_width;
    if (col < 1) col = 1;
  }
  int64_t c = dest.column(dest.context);
  if (c >= col) {
    dest.newline(dest.context);
    c = 0;
  }
  if (dest.is_console) {
    platform::console_move_to_column(static_cast<int>(col - 1));
    return;
  }
  write_blanks(dest, col - 1 - c);
}

void write_spaces(PrintDest& dest, double n) {
  const int32_t count = to_count(n);
  if (count >= 1) write_blanks(dest, count);
}

}  // namespace tarvel
