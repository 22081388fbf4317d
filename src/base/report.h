#pragma once
// Reporting, below every stage (base/ rests on platform/ only), so that
// every layer reports through the same functions. Every
// syntax error and runtime error is one console line; its file and line in
// the script a user wrote are told on standard error, so the console output
// stays exactly the script's own.
//
// report_error is the one way to print such a message: its text (and
// detail) on the console, then its location. Printing a message never
// stops the run by itself: whether the run halts is decided by the
// statement layer, by one rule ("The halting rule" in exec/runtime.h:
// runtime_error reports and halts, runtime_warning reports and goes on, a
// failed operation that reported here halts when its statement says so);
// the parser adds only which line a syntax error is at.
//
// On a terminal that shows both streams the location follows the message
// as a dim note on the same line; otherwise standard error gets one line
// "FILE:LINE: MESSAGE". Nothing is told while no SourceMap is set (unit
// tests that run texts directly) or when the line is unknown. These
// functions run only when a message is printed, never per statement
// (trace_statement only under --trace).

#include <cstdint>
#include <string>
#include <string_view>

#include "base/source_map.h"

namespace tarvel {

// Every syntax or runtime error message goes through report_error*, which
// counts it; the driver turns "one was reported during the run" into
// exit status 1. Anything else that must fail the run (a lost write, say)
// calls note_error_reported.
void note_error_reported();
[[nodiscard]] int64_t reported_error_count();

// The map of the script being parsed and run; null forgets it.
void set_diagnostic_source_map(const SourceMap* map);

// Prints text and detail on the console as one message line and tells
// where it happened: at the statement being run (report_error), at a line
// of the expanded text (report_error_at_line: the parser, or a statement
// whose Program is no longer the current one), or at a "FILE:LINE" given
// (report_error_where; empty: not told). Counts one reported error.
void report_error(std::string_view text, std::string_view detail = {});
void report_error_at_line(int32_t expanded_line, std::string_view text, std::string_view detail = {});
void report_error_where(std::string_view where, std::string_view text, std::string_view detail = {});

// Where the executor is: the line of the statement it is running, or 0
// outside a run. The executor registers it (exec/runtime.cpp); this layer
// knows nothing of statements. Asked only when a message or a note is told.
using StatementLineSource = int32_t (*)();
void set_statement_line_source(StatementLineSource source);

// Ends the console line of a message that is not an error (STOP's): the
// location is told as for an error, with text in place of the console's
// message ("FILE:LINE: text"); no error is recorded.
void end_note_line(std::string_view text);

// report_error_at_line for a parse message whose standard-error copy says
// more than the console's text: "FILE:LINE: TOLD", or on a terminal that
// shows both streams a dim "(FILE:LINE: TOLD)".
void report_error_told(int32_t expanded_line, std::string_view text, std::string_view told);

// Writes one line to standard error: "FILE:LINE: " and the text, or the text
// alone when the line is unknown (--check warnings).
void write_located_note(int32_t expanded_line, std::string_view text);

// "FILE:LINE" of a line of the expanded text; empty when unknown or while
// no map is set.
[[nodiscard]] std::string location_of_line(int32_t expanded_line);

// --trace: while set, the main loop hands each statement's line to
// trace_statement before running it.
extern bool trace_statements;
// Writes "FILE:LINE" of a line of the expanded text to standard error.
void trace_statement(int32_t expanded_line);

// The line of the statement the executor is at, or 0 outside a run (and
// while no SourceMap is set or no executor registered).
[[nodiscard]] int32_t current_statement_line();

}  // namespace tarvel
