// MX element-wise operations, reductions and products.

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/messages.h"
#include "base/report.h"
#include "types/matrix.h"
#include "types/matrix_common.h"

namespace tarvel {

using mx::guarded;
using mx::operand;
using mx::Shape;

namespace {

// d(k) = op(a(k), b(k)) for two matrices of one shape, in storage order;
// d is created first. op gives nullopt to stop (its message printed).
template <class Op>
double combine(ArrayTable& t, std::string_view a, std::string_view b, std::string_view d,
               std::string_view fn, std::string_view invalid, std::string_view mismatch, Op op) {
  return guarded(fn, [&]() -> double {
    const ScriptArray* x = operand(t, a, Shape::MATRIX);
    const ScriptArray* y = operand(t, b, Shape::MATRIX);
    if (!x || !y) {
      report_error(invalid);
      return 0;
    }
    if (x->rows() != y->rows() || x->columns() != y->columns()) {
      report_error(mismatch);
      return 0;
    }
    if (mx::refuse_text_destination(d, fn)) return 0;
    ScriptArray* dst = mx::make_matrix(t, d, x->rows(), x->columns());
    if (!dst) return 0;
    for (size_t k = 0; k < dst->numbers.size(); ++k) {
      std::optional<double> v = op(x->numbers[k], y->numbers[k]);
      if (!v) return 0;
      dst->numbers[k] = *v;
    }
    return 1;
  });
}

// d(k) = op(a(k)) with d of a's shape, created first.
template <class Op>
double map(ArrayTable& t, std::string_view a, std::string_view d, Shape shape, std::string_view fn,
           std::string_view invalid, Op op) {
  return guarded(fn, [&]() -> double {
    const ScriptArray* x = operand(t, a, shape);
    if (!x) {
      report_error(invalid);
      return 0;
    }
    if (mx::refuse_text_destination(d, fn)) return 0;
    ScriptArray* dst = x->dims == 1 ? mx::make_vector(t, d, x->rows())
                                    : mx::make_matrix(t, d, x->rows(), x->columns());
    if (!dst) return 0;
    for (size_t k = 0; k < dst->numbers.size(); ++k) dst->numbers[k] = op(x->numbers[k]);
    return 1;
  });
}

}  // namespace

// MXADD(a, b, d)
double mx_add(ArrayTable& t, std::string_view a, std::string_view b, std::string_view d) {
  return combine(t, a, b, d, "MXADD", msg::kInvalidAddSubMatrix,
                 msg::kAddSubDimensionMismatch,
                 [](double x, double y) -> std::optional<double> { return x + y; });
}

// MXSUB(a, b, d): a + (-1) b
double mx_sub(ArrayTable& t, std::string_view a, std::string_view b, std::string_view d) {
  return combine(t, a, b, d, "MXSUB", msg::kInvalidAddSubMatrix,
                 msg::kAddSubDimensionMismatch,
                 [](double x, double y) -> std::optional<double> { return x + -1.0 * y; });
}

// MXHADAMARD(a, b, d)
double mx_hadamard(ArrayTable& t, std::string_view a, std::string_view b, std::string_view d) {
  return combine(t, a, b, d, "MXHADAMARD", "Invalid 2D numeric matrix in MXHADAMARD",
                 "Dimension mismatch in MXHADAMARD",
                 [](double x, double y) -> std::optional<double> { return x * y; });
}

// MXDIVEL(a, b, d): stops at the first divisor that is exactly 0, keeping
// the quotients computed so far.
double mx_divel(ArrayTable& t, std::string_view a, std::string_view b, std::string_view d) {
  return combine(t, a, b, d, "MXDIVEL", "Invalid 2D numeric matrix in MXDIVEL",
                 "Dimension mismatch in MXDIVEL", [](double x, double y) -> std::optional<double> {
                   if (y == 0) {
                     report_error("Division by zero in MXDIVEL");
                     return std::nullopt;
                   }
                   return x / y;
                 });
}

// MXSCALE(a, x, d)
double mx_scale(ArrayTable& t, std::string_view a, double x, std::string_view d) {
  return map(t, a, d, Shape::EITHER, "MXSCALE", msg::kInvalidVectorOrMatrix,
             [x](double e) { return x * e; });
}

// MXPOWEL(a, x, d)
double mx_powel(ArrayTable& t, std::string_view a, double x, std::string_view d) {
  return map(t, a, d, Shape::MATRIX, "MXPOWEL", "Invalid 2D numeric matrix in MXPOWEL",
             [x](double e) { return std::pow(e, x); });
}

// ---- Reductions ---------------------------------------------------------

namespace {

// The elements of a numeric vector or matrix, or nullptr after the message.
const std::vector<double>* elements(const ArrayTable& t, std::string_view a) {
  const ScriptArray* x = operand(t, a, Shape::EITHER);
  if (!x) {
    report_error(msg::kInvalidVectorOrMatrix);
    return nullptr;
  }
  return &x->numbers;
}

}  // namespace

// MXISUM(a)
double mx_isum(const ArrayTable& t, std::string_view a) {
  const std::vector<double>* v = elements(t, a);
  double sum = 0;
  if (v)
    for (double e : *v) sum += e;
  return sum;
}

// MXIPROD(a)
double mx_iprod(const ArrayTable& t, std::string_view a) {
  const std::vector<double>* v = elements(t, a);
  if (!v) return 0;
  double product = 1;
  for (double e : *v) product *= e;
  return product;
}

// MXMEAN(a)
double mx_mean(const ArrayTable& t, std::string_view a) {
  const std::vector<double>* v = elements(t, a);
  if (!v || v->empty()) return 0;
  double sum = 0;
  for (double e : *v) sum += e;
  return sum / static_cast<double>(v->size());
}

// MXMIN(a): a later element replaces the running value unless it is
// greater than or equal to it.
double mx_min(const ArrayTable& t, std::string_view a) {
  const std::vector<double>* v = elements(t, a);
  if (!v || v->empty()) return 0;
  double m = v->front();
  for (double e : *v)
    if (!(e >= m)) m = e;
  return m;
}

// MXMAX(a): a later element replaces the running value when greater.
double mx_max(const ArrayTable& t, std::string_view a) {
  const std::vector<double>* v = elements(t, a);
  if (!v || v->empty()) return 0;
  double m = v->front();
  for (double e : *v)
    if (e > m) m = e;
  return m;
}

// MXNORM(a): square root of the sum of squares.
double mx_norm(const ArrayTable& t, std::string_view a) {
  const std::vector<double>* v = elements(t, a);
  if (!v) return 0;
  double sum = 0;
  for (double e : *v) sum += e * e;
  return std::sqrt(sum);
}

// MXTRACE(a)
double mx_trace(const ArrayTable& t, std::string_view a) {
  const ScriptArray* x = operand(t, a, Shape::MATRIX);
  if (!x) {
    report_error(msg::kInvalidMatrix);
    return 0;
  }
  double sum = 0;
  for (int64_t k = 0; k < std::min(x->rows(), x->columns()); ++k)
    sum += x->numbers[static_cast<size_t>(k * x->columns() + k)];
  return sum;
}

// MXEQUAL(a, b [, tol]): same kind and shape, no difference above tol.
double mx_equal(const ArrayTable& t, std::string_view a, std::string_view b, double tol) {
  const ScriptArray* x = operand(t, a, Shape::EITHER);
  const ScriptArray* y = operand(t, b, Shape::EITHER);
  if (!x || !y || x->dims != y->dims || x->rows() != y->rows() || x->columns() != y->columns())
    return 0;
  for (size_t k = 0; k < x->numbers.size(); ++k)
    if (std::fabs(x->numbers[k] - y->numbers[k]) > tol) return 0;
  return 1;
}

// MXDOT(a, b)
double mx_dot(const ArrayTable& t, std::string_view a, std::string_view b) {
  const ScriptArray* x = operand(t, a, Shape::VECTOR);
  const ScriptArray* y = operand(t, b, Shape::VECTOR);
  if (!x || !y) {
    report_error("Invalid numeric vectors in MXDOT");
    return 0;
  }
  if (x->rows() != y->rows()) {
    report_error("Dimension mismatch in MXDOT");
    return 0;
  }
  double sum = 0;
  for (size_t k = 0; k < x->numbers.size(); ++k) sum += x->numbers[k] * y->numbers[k];
  return sum;
}

// MXCROSS(a, b, d): both operands are read before d is created.
double mx_cross(ArrayTable& t, std::string_view a, std::string_view b, std::string_view d) {
  const ScriptArray* x = operand(t, a, Shape::VECTOR);
  const ScriptArray* y = operand(t, b, Shape::VECTOR);
  if (!x || !y) {
    report_error("Invalid numeric vectors in MXCROSS");
    return 0;
  }
  if (x->rows() != 3 || y->rows() != 3) {
    report_error("MXCROSS requires 3D vectors");
    return 0;
  }
  if (mx::refuse_text_destination(d, "MXCROSS")) return 0;
  const std::vector<double>& p = x->numbers;
  const std::vector<double>& q = y->numbers;
  const double c[3] = {p[1] * q[2] - q[1] * p[2], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
  ScriptArray* dst = mx::make_vector(t, d, 3);
  if (!dst) return 0;
  dst->numbers.assign(c, c + 3);
  return 1;
}

// MXPROD(a, b, d): the product is built in working storage first; terms
// whose factor in a is exactly 0 are skipped.
double mx_prod(ArrayTable& t, std::string_view a, std::string_view b, std::string_view d) {
  return guarded("MXPROD", [&]() -> double {
    const ScriptArray* x = operand(t, a, Shape::MATRIX);
    const ScriptArray* y = operand(t, b, Shape::MATRIX);
    if (!x || !y) {
      report_error("Invalid 2D numeric matrix in MXPROD");
      return 0;
    }
    if (x->columns() != y->rows()) {
      report_error("Dimension mismatch in MXPROD (cols of A must equal rows of B)");
      return 0;
    }
    if (mx::refuse_text_destination(d, "MXPROD")) return 0;
    const int64_t n = x->rows(), inner = x->columns(), m = y->columns();
    mx::Work w = mx::zero_work(n, m);
    for (int64_t i = 0; i < n; ++i) {
      for (int64_t j = 0; j < inner; ++j) {
        const double f = x->numbers[static_cast<size_t>(i * inner + j)];
        if (f == 0) continue;
        for (int64_t k = 0; k < m; ++k) w.at(i, k) += f * y->numbers[static_cast<size_t>(j * m + k)];
      }
    }
    ScriptArray* dst = mx::make_matrix(t, d, n, m);
    if (!dst) return 0;
    mx::fill(*dst, w);
    return 1;
  });
}

}  // namespace tarvel
