/*
 * Sends messages to the console and then the same text to end_error_line; the size check reports
 * through that path too.
 */
#include "eval/arg_rules.h"

#include <cmath>
#include <string>

#include "driver/diagnostics.h"
#include "platform/platform.h"

namespace tarvel {


void report_function_message(std::string_view message) {
  platform::console_write(message);
  end_error_line(message);
}

void report_function_message(std::string_view prefix, std::string_view name) {
  platform::console_write(prefix);
  platform::console_write(name);
  end_error_line(prefix, name);
}

void report_text_too_long(std::string_view function) {
  std::string message = "Text too long in ";
  message += function;
  // The limit is spelled out here, so it must change together with kMaxTextBytes.
  message += " (limit 1000000000 bytes)";
  report_function_message(message);
}

bool text_size_allowed(std::size_t n, std::string_view function) {
  // Exactly 1000000000 bytes still pass.
  if (n <= kMaxTextBytes) return true;
  report_text_too_long(function);
  return false;
}

}  // namespace tarvel
