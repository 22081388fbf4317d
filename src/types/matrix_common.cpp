#include "types/matrix_common.h"

#include <algorithm>
#include <string>

#include "base/ascii.h"
#include "base/messages.h"
#include "base/report.h"

namespace tarvel::mx {

bool same_array_name(std::string_view p, std::string_view q) {
  return equal_ignoring_case(trim_spaces(p), trim_spaces(q));
}

const ScriptArray* operand(const ArrayTable& t, std::string_view name, Shape shape) {
  const ScriptArray* a = find_array(t, name);
  if (!a || a->is_text) return nullptr;
  if (shape == Shape::VECTOR && a->dims != 1) return nullptr;
  if (shape == Shape::MATRIX && a->dims != 2) return nullptr;
  return a;
}

bool refuse_text_destination(std::string_view d, std::string_view fn) {
  d = trim_spaces(d);
  if (d.empty() || d.back() != '$') return false;
  report_error("Type mismatch in " + std::string(fn) + " destination");
  return true;
}

ScriptArray* make_matrix(ArrayTable& t, std::string_view d, int64_t rows, int64_t cols) {
  if (rows < 1 || cols < 1) return nullptr;
  if (rows > INT32_MAX || cols > INT32_MAX) {
    report_error(msg::kArrayTooLarge, trim_spaces(d));
    return nullptr;
  }
  if (!dim_array(t, d, 2, 0, static_cast<int32_t>(rows - 1), 0, static_cast<int32_t>(cols - 1)))
    return nullptr;
  return find_array(t, d);
}

ScriptArray* make_vector(ArrayTable& t, std::string_view d, int64_t n) {
  if (n < 1) return nullptr;
  if (n > INT32_MAX) {
    report_error(msg::kArrayTooLarge, trim_spaces(d));
    return nullptr;
  }
  if (!dim_array(t, d, 1, 0, static_cast<int32_t>(n - 1))) return nullptr;
  return find_array(t, d);
}

void Work::swap_rows(int64_t r1, int64_t r2, int64_t from_col) {
  for (int64_t c = from_col; c < cols; ++c) std::swap(at(r1, c), at(r2, c));
}

Work zero_work(int64_t rows, int64_t cols) {
  // Dividing the limit avoids the overflow that rows * cols could cause, and cols > 0 prevents a
  // division by zero.
  if (rows < 0 || cols < 0 || (cols > 0 && rows > MAX_WORK_ELEMENTS / cols)) throw std::bad_alloc();
  Work w;
  w.rows = rows;
  w.cols = cols;
  w.v.assign(static_cast<size_t>(rows * cols), 0.0);
  return w;
}

Work copy_of(const ScriptArray& a) {
  Work w;
  w.rows = a.rows();
  w.cols = a.columns();
  w.v = a.numbers;
  // Makes the buffer length match the shape even if numbers has another length.
  w.v.resize(static_cast<size_t>(w.rows * w.cols), 0.0);
  return w;
}

void fill(ScriptArray& d, const Work& w) {
  std::copy_n(w.v.begin(), std::min(w.v.size(), d.numbers.size()), d.numbers.begin());
}

}  // namespace tarvel::mx
