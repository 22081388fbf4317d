// MAT PRINT name [, format]

#include "base/messages.h"
#include "base/report.h"
#include "platform/platform.h"
#include "text/number_text.h"
#include "types/matrix.h"

namespace tarvel {

namespace {

void write_element(const ScriptArray& a, size_t k, const NumberFormatter& format) {
  if (a.is_text) {
    platform::console_write(a.texts[k]);
  } else if (format) {
    platform::console_write(format(a.numbers[k]));
  } else {
    char buf[32];
    platform::console_write(std::string_view(buf, static_cast<size_t>(number_to_chars(a.numbers[k], buf))));
  }
}

}  // namespace

// A vector on one line, each element followed by a blank; a matrix one line
// per row, each element followed by a tab.
void mat_print(const ArrayTable& t, std::string_view name, const NumberFormatter& format) {
  const ScriptArray* a = find_array(t, name);
  if (!a) {
    report_error(msg::kArrayNotDimensioned, name);
    return;
  }
  const int64_t rows = a->rows(), cols = a->columns();
  if (a->dims == 1) {
    for (int64_t k = 0; k < rows; ++k) {
      write_element(*a, static_cast<size_t>(k), format);
      platform::console_write(" ");
    }
    platform::console_newline();
    return;
  }
  for (int64_t r = 0; r < rows; ++r) {
    for (int64_t c = 0; c < cols; ++c) {
      write_element(*a, static_cast<size_t>(r * cols + c), format);
      platform::console_write("\t");
    }
    platform::console_newline();
  }
}

}  // namespace tarvel
