#include "base/report.h"

#include <string>

#include "platform/platform.h"

namespace tarvel {
namespace {

const SourceMap* g_map = nullptr;
StatementLineSource g_statement_line = nullptr;

// Dim text, then back to normal intensity (the colours stay).
constexpr std::string_view kDimOn = "\x1b[2m";
constexpr std::string_view kDimOff = "\x1b[22m";

std::string location_of(int32_t expanded_line) {
  return g_map ? g_map->location(expanded_line) : std::string();
}

}  // namespace

bool trace_statements = false;

std::string location_of_line(int32_t expanded_line) { return location_of(expanded_line); }

void set_diagnostic_source_map(const SourceMap* map) { g_map = map; }

void set_statement_line_source(StatementLineSource source) { g_statement_line = source; }

// On a terminal that shows both streams the trace is dim, so the script's
// own output stands out.
void trace_statement(int32_t expanded_line) {
  std::string line = location_of(expanded_line);
  if (line.empty()) return;
  if (platform::error_shares_console() && platform::console_shows_colours()) {
    line = std::string(kDimOn) + line + std::string(kDimOff);
  }
  line += '\n';
  platform::error_write(line);
}

int32_t current_statement_line() {
  if (!g_map || !g_statement_line) return 0;  // see report_error
  return g_statement_line();
}

namespace {

int64_t g_errors_reported = 0;

// Ends a console line that standard error shares: the words join it in
// parentheses, dim on a terminal.
void end_with_joined_note(std::string_view words) {
  const bool dim = platform::error_shares_console() && platform::console_shows_colours();
  std::string note(dim ? kDimOn : "");
  note += "  (";
  note += words;
  note += ")";
  if (dim) note += kDimOff;
  platform::error_write(note);
  platform::console_newline();
}

// Tells where a console message happened, then ends its console line.
// When standard error lands where the console output does (a terminal
// showing both, 2>&1 into a file or pipe) the location joins the message's
// own line, dim on a terminal; otherwise standard error gets its own line
// "WHERE: TEXT DETAIL".
void end_located_line(std::string_view where, std::string_view text, std::string_view detail) {
  if (where.empty()) {
    platform::console_newline();
    return;
  }
  if (platform::error_merges_with_console()) {
    end_with_joined_note(where);
    return;
  }
  platform::console_newline();
  std::string line(where);
  line += ": ";
  line += text;
  line += detail;
  line += '\n';
  platform::error_write(line);
}

void write_message(std::string_view text, std::string_view detail) {
  platform::console_write(text);
  if (!detail.empty()) platform::console_write(detail);
}

}  // namespace

void note_error_reported() { ++g_errors_reported; }
int64_t reported_error_count() { return g_errors_reported; }

void report_error_at_line(int32_t expanded_line, std::string_view text, std::string_view detail) {
  report_error_where(location_of(expanded_line), text, detail);
}

void report_error_where(std::string_view where, std::string_view text, std::string_view detail) {
  write_message(text, detail);
  note_error_reported();
  end_located_line(where, text, detail);
}

void report_error_told(int32_t expanded_line, std::string_view text, std::string_view told) {
  platform::console_write(text);
  const std::string where = location_of(expanded_line);
  note_error_reported();
  if (where.empty() || !platform::error_merges_with_console()) {
    end_located_line(where, told, {});
    return;
  }
  // One stream for both (a terminal, 2>&1 into a file or pipe): the words
  // join the message's line with the location, dim on a terminal.
  end_with_joined_note(std::string(where) + ": " + std::string(told));
}

// Without a map nothing is told, and the executor is not asked (a test may
// have left its state pointing at a Program that is gone).
void report_error(std::string_view text, std::string_view detail) {
  if (!g_map) {
    write_message(text, detail);
    note_error_reported();
    platform::console_newline();
    return;
  }
  report_error_at_line(current_statement_line(), text, detail);
}

void end_note_line(std::string_view text) {
  end_located_line(g_map ? location_of(current_statement_line()) : std::string(), text, {});
}

void write_located_note(int32_t expanded_line, std::string_view text) {
  std::string line = location_of(expanded_line);
  if (!line.empty()) line += ": ";
  line += text;
  line += '\n';
  platform::error_write(line);
}

}  // namespace tarvel
