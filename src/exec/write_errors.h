#pragma once
// Writes that fail are told, never lost without a word: a file channel's
// as the language's message line "Cannot write file: NAME (reason)" of the
// statement that wrote or closed (with FILE:LINE on standard error), and
// standard output's on standard error alone (standard output is what
// failed). Each is told once, halts the run and counts as a reported error
// (exit status 1, driver/exit_status.h).

#include <cstdint>
#include <string_view>

namespace tarvel {

// Tells that writing the file `name` failed with the system's error number
// `error` (0: nothing to tell), and halts.
void tell_file_write_error(std::string_view name, int error);

// Tells, once, that writing standard output has failed, when it has; halts
// a run that is going on. Returns whether it failed. Cheap when nothing
// failed (one look at a flag).
bool tell_console_write_error();

// Whether some output of this process was lost to a failed write.
[[nodiscard]] bool output_was_lost();

// The exit status of a process that ends with `code` where the driver's
// rule does not reach (SYSTEM, and the last flush of standard output after
// the run): 1 instead of 0 once output was lost. Console output is flushed
// first, and its failure told.
[[nodiscard]] int exit_status_after_writes(int code);

}  // namespace tarvel
