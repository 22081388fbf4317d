/*
 * Reports texts above kMaxTextBytes; a size equal to the limit still passes, and the caller must
 * stop on false.
 */
#include "eval/arg_rules.h"

#include <cmath>
#include <string>

#include "base/messages.h"
#include "base/report.h"

namespace tarvel {


void report_text_too_long(std::string_view function) {
  report_error(msg::text_too_long(function));
}

bool text_size_allowed(std::size_t n, std::string_view function) {
  if (n <= kMaxTextBytes) return true;
  report_text_too_long(function);
  return false;
}

}  // namespace tarvel
