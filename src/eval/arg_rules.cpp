#include "eval/arg_rules.h"

#include <cmath>
#include <string>

#include "base/report.h"

namespace tarvel {


void report_text_too_long(std::string_view function) {
  std::string message = "Text too long in ";
  message += function;
  message += " (limit 1000000000 bytes)";
  report_error(message);
}

bool text_size_allowed(std::size_t n, std::string_view function) {
  if (n <= kMaxTextBytes) return true;
  report_text_too_long(function);
  return false;
}

}  // namespace tarvel
