#include "exec/write_errors.h"

#include <string>

#include "base/messages.h"
#include "base/report.h"
#include "exec/runtime.h"
#include "platform/platform.h"

namespace tarvel {
namespace {

bool lost = false;
bool console_failure_told = false;

// The language's message for a file and the system's reason.
std::string reason_text(std::string_view name, int error) {
  std::string text(name);
  text += " (";
  text += platform::system_error_text(error);
  text += ")";
  return text;
}

}  // namespace

void tell_file_write_error(std::string_view name, int error) {
  if (error == 0) return;
  lost = true;
  const std::string detail = reason_text(name, error);
  // Found while no statement runs (the files closed at the end of the
  // run), the message has no location, and standard error still hears of it.
  const bool located = current_statement_line() != 0;
  runtime_error(msg::kCannotWriteFile, detail);
  if (!located && !platform::error_shares_console())
    write_located_note(0, std::string(msg::kCannotWriteFile) + detail);
}

bool tell_console_write_error() {
  const int error = platform::console_write_error();
  if (error == 0) return false;
  if (console_failure_told) return true;
  console_failure_told = true;
  lost = true;
  note_error_reported();
  write_located_note(current_statement_line(), reason_text("Cannot write standard output", error));
  request_halt();
  return true;
}

bool output_was_lost() { return lost; }

int exit_status_after_writes(int code) {
  platform::console_flush();
  tell_console_write_error();
  return code == 0 && lost ? 1 : code;
}

}  // namespace tarvel
