#pragma once
// Where is the error? Every syntax error and runtime error is one console
// line; its file and line in the script a user wrote are told on standard
// error, so the console output stays exactly the script's own.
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

#include "driver/source_map.h"

namespace tarvel {

// Every syntax or runtime error message ends through end_error_line*,
// which counts it; the driver turns "one was reported during the run" into
// exit status 1. Anything else that must fail the run (a lost write, say)
// calls note_error_reported.
void note_error_reported();
[[nodiscard]] int64_t reported_error_count();

// The map of the script being parsed and run; null forgets it.
void set_diagnostic_source_map(const SourceMap* map);

// Ends the console line of a message whose text and detail have just been
// written, and tells where it happened: at a line of the expanded text
// (the parser), or at the statement the executor is running.
void end_error_line_at(int32_t expanded_line, std::string_view text, std::string_view detail = {});
void end_error_line(std::string_view text, std::string_view detail = {});
// The same with the location given as "FILE:LINE" (empty: not told).
void end_error_line_where(std::string_view where, std::string_view text,
                          std::string_view detail = {});

// Ends the console line of a message that is not an error (STOP's): the
// location is told as for an error, with text in place of the console's
// message ("FILE:LINE: text"); no error is recorded.
void end_note_line(std::string_view text);

// Ends the console line of a parse message and tells standard error
// another text for it at a line of the expanded text: "FILE:LINE: TOLD",
// or on a terminal that shows both streams a dim "(FILE:LINE: TOLD)".
void end_error_line_told(int32_t expanded_line, std::string_view told);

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
// while no SourceMap is set).
[[nodiscard]] int32_t current_statement_line();

}  // namespace tarvel
