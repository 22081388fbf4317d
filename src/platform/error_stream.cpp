// Standard error: where the interpreter tells a learner the file and line
// of an error, and where --trace and --check write. Kept apart from the
// console's standard output, which carries only the script's own texts.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/internal.h"
#include "platform/platform.h"

namespace tarvel::platform {
namespace {

std::string recorded_errors;

// -1 until first asked.
int shares_console = -1;
int merges_with_console = -1;

bool same_terminal() {
  if (isatty(STDERR_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) return false;
  struct stat out {}, err {};
  if (fstat(STDOUT_FILENO, &out) != 0 || fstat(STDERR_FILENO, &err) != 0) return false;
  return out.st_rdev == err.st_rdev;
}

// The same open file or pipe behind both (2>&1), or the same terminal.
bool same_file() {
  struct stat out {}, err {};
  if (fstat(STDOUT_FILENO, &out) != 0 || fstat(STDERR_FILENO, &err) != 0) return false;
  return out.st_dev == err.st_dev && out.st_ino == err.st_ino;
}

}  // namespace

bool error_merges_with_console() {
  if (internal::recording()) return false;
  if (merges_with_console < 0) merges_with_console = (same_terminal() || same_file()) ? 1 : 0;
  return merges_with_console == 1;
}

bool error_shares_console() {
  if (internal::recording()) return false;
  if (shares_console < 0) shares_console = same_terminal() ? 1 : 0;
  return shares_console == 1;
}

void error_write(std::string_view text) {
  if (internal::recording()) {
    recorded_errors.append(text);
    return;
  }
  console_flush();
  // Nowhere is left to tell a failure of standard error itself.
  (void)internal::write_all_to(STDERR_FILENO, text.data(), text.size());
}

namespace {
// Columns of the hint on screen; 0 when none is shown.
int hint_columns = 0;
}  // namespace

void error_show_hint(std::string_view text) {
  if (internal::recording() || isatty(STDERR_FILENO) != 1) return;
  const bool dim = internal::environment_allows_colours();
  std::string shown = dim ? "\x1b[2m" : "";
  shown += text;
  if (dim) shown += "\x1b[22m";
  error_write(shown);
  hint_columns = internal::display_columns(text);
}

// Back over the hint and blank it: clear to the line's end where the
// terminal takes cursor moves, else overwrite with blanks.
void error_erase_hint() {
  if (hint_columns == 0) return;
  const std::string back(static_cast<size_t>(hint_columns), '\b');
  std::string erase = back;
  if (internal::environment_allows_cursor_moves()) {
    erase += "\x1b[K";
  } else {
    erase += std::string(static_cast<size_t>(hint_columns), ' ') + back;
  }
  hint_columns = 0;
  (void)internal::write_all_to(STDERR_FILENO, erase.data(), erase.size());
}
std::string system_error_text(int error_number) { return std::strerror(error_number); }

std::string recording_errors_take() {
  std::string out;
  out.swap(recorded_errors);
  return out;
}

}  // namespace tarvel::platform
