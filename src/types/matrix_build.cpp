// MX construction, shape queries, copying and extraction.

#include <algorithm>
#include <vector>

#include "base/messages.h"
#include "base/report.h"
#include "types/matrix.h"
#include "types/matrix_common.h"

namespace tarvel {

using mx::guarded;
using mx::operand;
using mx::Shape;

namespace {

// Creates m as rows x cols and fills element k (storage order) with
// value(k); size_message is printed for sizes below 1 (none: silent 0).
template <class ValueAt>
double build(ArrayTable& t, std::string_view m, int64_t rows, int64_t cols, std::string_view fn,
             std::string_view size_message, ValueAt value) {
  return guarded(fn, [&]() -> double {
    if (rows < 1 || cols < 1) {
      if (!size_message.empty()) report_error(size_message);
      return 0;
    }
    if (mx::refuse_text_destination(m, fn)) return 0;
    ScriptArray* d = mx::make_matrix(t, m, rows, cols);
    if (!d) return 0;
    for (int64_t k = 0; k < rows * cols; ++k) d->numbers[static_cast<size_t>(k)] = value(k, cols);
    return 1;
  });
}

}  // namespace

// MXDIM(m, r, c)
double mx_dim(ArrayTable& t, std::string_view m, int32_t rows, int32_t cols) {
  return build(t, m, rows, cols, "MXDIM", "", [](int64_t, int64_t) { return 0.0; });
}

// MXID(m, n)
double mx_id(ArrayTable& t, std::string_view m, int32_t n) {
  return build(t, m, n, n, "MXID", "Invalid matrix size in MXID",
               [](int64_t k, int64_t cols) { return k / cols == k % cols ? 1.0 : 0.0; });
}

// MXONES(m, r, c)
double mx_ones(ArrayTable& t, std::string_view m, int32_t rows, int32_t cols) {
  return build(t, m, rows, cols, "MXONES", "Invalid matrix size in MXONES",
               [](int64_t, int64_t) { return 1.0; });
}

// MXRND(m, r, c)
double mx_rnd(ArrayTable& t, std::string_view m, int32_t rows, int32_t cols, double (*draw)()) {
  return build(t, m, rows, cols, "MXRND", "Invalid matrix size in MXRND",
               [draw](int64_t, int64_t) { return draw(); });
}

// MXROWS(a): any array, text arrays included.
double mx_rows(const ArrayTable& t, std::string_view a) {
  const ScriptArray* arr = find_array(t, a);
  return arr ? static_cast<double>(arr->rows()) : 0;
}

// MXCOLS(a), MXCOLUMNS(a)
double mx_cols(const ArrayTable& t, std::string_view a) {
  const ScriptArray* arr = find_array(t, a);
  return arr ? static_cast<double>(arr->columns()) : 0;
}

// MXORDER(a): rows when rows = columns, else 0.
double mx_order(const ArrayTable& t, std::string_view a) {
  const ScriptArray* arr = find_array(t, a);
  if (!arr || arr->rows() != arr->columns()) return 0;
  return static_cast<double>(arr->rows());
}

// MXCOPY(a, d): d takes a's shape; created before a is read.
double mx_copy(ArrayTable& t, std::string_view a, std::string_view d) {
  return guarded("MXCOPY", [&]() -> double {
    const ScriptArray* src = operand(t, a, Shape::EITHER);
    if (!src) {
      report_error("Invalid numeric vector/matrix in MXCOPY");
      return 0;
    }
    if (mx::refuse_text_destination(d, "MXCOPY")) return 0;
    const bool vector = src->dims == 1;
    const int64_t rows = src->rows(), cols = src->columns();
    ScriptArray* dst = vector ? mx::make_vector(t, d, rows) : mx::make_matrix(t, d, rows, cols);
    if (!dst) return 0;
    dst->numbers = src->numbers;
    return 1;
  });
}

// MXDIAG(a, d): a vector becomes a diagonal matrix, a matrix gives its
// diagonal as a vector.
double mx_diag(ArrayTable& t, std::string_view a, std::string_view d) {
  return guarded("MXDIAG", [&]() -> double {
    const ScriptArray* src = operand(t, a, Shape::EITHER);
    if (!src) {
      report_error("Type mismatch: MXDIAG requires numeric array/matrix");
      return 0;
    }
    const bool from_vector = src->dims == 1;
    const int64_t n = from_vector ? src->rows() : std::min(src->rows(), src->columns());
    std::vector<double> diagonal(static_cast<size_t>(n));
    for (int64_t k = 0; k < n; ++k)
      diagonal[static_cast<size_t>(k)] =
          src->numbers[static_cast<size_t>(from_vector ? k : k * src->columns() + k)];
    if (n < 1) {
      report_error("Type mismatch in MXDIAG destination");
      return 0;
    }
    if (mx::refuse_text_destination(d, "MXDIAG")) return 0;
    ScriptArray* dst = from_vector ? mx::make_matrix(t, d, n, n) : mx::make_vector(t, d, n);
    if (!dst) return 0;
    for (int64_t k = 0; k < n; ++k)
      dst->numbers[static_cast<size_t>(from_vector ? k * n + k : k)] = diagonal[static_cast<size_t>(k)];
    return 1;
  });
}

namespace {

// One row (or column) of a matrix into a vector d; index is counted in the
// array's own numbering.
double extract_line(ArrayTable& t, std::string_view a, int32_t index, std::string_view d,
                    bool row, std::string_view fn, std::string_view range_message) {
  return guarded(fn, [&]() -> double {
    const ScriptArray* src = operand(t, a, Shape::MATRIX);
    if (!src) {
      report_error(msg::kInvalidMatrix);
      return 0;
    }
    const int64_t k = int64_t{index} - (row ? src->lb1 : src->lb2);
    const int64_t limit = row ? src->rows() : src->columns();
    if (k < 0 || k >= limit) {
      report_error(range_message);
      return 0;
    }
    if (mx::refuse_text_destination(d, fn)) return 0;
    const int64_t n = row ? src->columns() : src->rows();
    std::vector<double> line(static_cast<size_t>(n));
    for (int64_t e = 0; e < n; ++e)
      line[static_cast<size_t>(e)] =
          src->numbers[static_cast<size_t>(row ? k * src->columns() + e : e * src->columns() + k)];
    ScriptArray* dst = mx::make_vector(t, d, n);
    if (!dst) return 0;
    dst->numbers = std::move(line);
    return 1;
  });
}

}  // namespace

// MXROW(a, i, d)
double mx_row(ArrayTable& t, std::string_view a, int32_t i, std::string_view d) {
  return extract_line(t, a, i, d, true, "MXROW", "Row index out of range in MXROW");
}

// MXCOL(a, j, d)
double mx_col(ArrayTable& t, std::string_view a, int32_t j, std::string_view d) {
  return extract_line(t, a, j, d, false, "MXCOL", "Column index out of range in MXCOL");
}

// MXTRANS(a, d): the operand is read completely before d is created.
double mx_trans(ArrayTable& t, std::string_view a, std::string_view d) {
  return guarded("MXTRANS", [&]() -> double {
    const ScriptArray* src = operand(t, a, Shape::MATRIX);
    if (!src) {
      report_error("Invalid 2D numeric matrix in MXTRANS");
      return 0;
    }
    if (mx::refuse_text_destination(d, "MXTRANS")) return 0;
    const int64_t rows = src->rows(), cols = src->columns();
    mx::Work w = mx::zero_work(cols, rows);
    for (int64_t r = 0; r < rows; ++r)
      for (int64_t c = 0; c < cols; ++c) w.at(c, r) = src->numbers[static_cast<size_t>(r * cols + c)];
    ScriptArray* dst = mx::make_matrix(t, d, cols, rows);
    if (!dst) return 0;
    mx::fill(*dst, w);
    return 1;
  });
}

}  // namespace tarvel
