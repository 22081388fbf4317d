// MX linear algebra: determinant, inverse, solver, LU and QR decompositions
// and rank. Each works on a copy and creates its destinations only at the
// end, after every check has passed.

#include <cmath>

#include "base/report.h"
#include "types/matrix.h"
#include "types/matrix_common.h"

namespace tarvel {

using mx::guarded;
using mx::operand;
using mx::Shape;
using mx::Work;

namespace {

// Partial pivoting: the row from `from` down with the largest absolute
// value in column col; the first one on ties.
int64_t pivot_row(const Work& w, int64_t from, int64_t col) {
  // Starts at from itself, so the last row is returned without a comparison. Signs are ignored and
  // the strict > keeps the earlier row: a column of 1, -5, 5 searched from row 0 gives row 1.
  int64_t best = from;
  for (int64_t r = from + 1; r < w.rows; ++r)
    if (std::fabs(w.at(r, col)) > std::fabs(w.at(best, col))) best = r;
  return best;
}

// The limit is absolute, not scaled to the matrix, so a matrix with only tiny elements counts as
// singular. Exactly MX_TOLERANCE is not zero.
bool is_zero(double x) { return std::fabs(x) < MX_TOLERANCE; }

// The square matrix operand, or nullptr after the function's message.
const ScriptArray* square_operand(const ArrayTable& t, std::string_view a, std::string_view fn) {
  // The lookup must succeed before the shape is compared, because x is dereferenced there. Callers
  // return 0 on nullptr without printing anything further.
  const ScriptArray* x = operand(t, a, Shape::MATRIX);
  if (!x) {
    report_error("Invalid 2D numeric matrix in ", fn);
    return nullptr;
  }
  if (x->rows() != x->columns()) {
    report_error("Matrix must be square for ", fn);
    return nullptr;
  }
  return x;
}

// Two destinations that must be different arrays, both numeric.
bool check_two_destinations(std::string_view p, std::string_view q,
                            std::string_view fn) {
  // Text destinations are refused before the names are compared, and || stops at the first
  // refusal, so one call prints one message.
  if (mx::refuse_text_destination(p, fn) || mx::refuse_text_destination(q, fn)) return false;
  if (mx::same_array_name(p, q)) {
    report_error("Destinations must differ in ", fn);
    return false;
  }
  return true;
}

}  // namespace

// MXDET(a): Gaussian elimination with partial pivoting; 0 when a pivot is
// below the tolerance.
double mx_det(const ArrayTable& t, std::string_view a) {
  return guarded("MXDET", [&]() -> double {
    const ScriptArray* x = square_operand(t, a, "MXDET");
    if (!x) return 0;
    Work w = mx::copy_of(*x);
    const int64_t n = w.rows;
    double det = 1;
    for (int64_t i = 0; i < n; ++i) {
      const int64_t p = pivot_row(w, i, i);
      // The pivot is the largest candidate, so the whole rest of the column is zero too. No
      // message is printed: 0 is the correct determinant here.
      if (is_zero(w.at(p, i))) return 0;
      if (p != i) {
        w.swap_rows(i, p, i);
        // Each row exchange flips the sign. For rows (0, 2) and (3, 4) the swap makes det -1, the
        // pivots 3 and 2 follow, and the result is -6.
        det = -det;
      }
      det *= w.at(i, i);
      for (int64_t r = i + 1; r < n; ++r) {
        const double f = w.at(r, i) / w.at(i, i);
        // Column i is not cleared below the pivot, because later steps read only columns to its
        // right.
        for (int64_t s = i + 1; s < n; ++s) w.at(r, s) -= w.at(i, s) * f;
      }
    }
    return det;
  });
}

// MXINV(a, d): Gauss-Jordan on [a | identity].
double mx_inv(ArrayTable& t, std::string_view a, std::string_view d) {
  return guarded("MXINV", [&]() -> double {
    const ScriptArray* x = square_operand(t, a, "MXINV");
    if (!x) return 0;
    const int64_t n = x->rows();
    // The left half holds a and the right half starts as the identity; the row operations that
    // turn the left into the identity turn the right into the inverse.
    Work w = mx::zero_work(n, 2 * n);
    for (int64_t r = 0; r < n; ++r) {
      for (int64_t c = 0; c < n; ++c) w.at(r, c) = x->numbers[static_cast<size_t>(r * n + c)];
      w.at(r, n + r) = 1;
    }
    for (int64_t i = 0; i < n; ++i) {
      const int64_t p = pivot_row(w, i, i);
      if (is_zero(w.at(p, i))) {
        report_error("Singular matrix in MXINV");
        return 0;
      }
      // Exchanges whole rows, as the identity half must follow every exchange.
      if (p != i) w.swap_rows(i, p, 0);
      // Saved first, because the loop overwrites w.at(i, i) with 1 and would divide the remaining
      // elements by that. For the 1 x 1 matrix (2), the row 2 | 1 becomes 1 | 0.5.
      const double pivot = w.at(i, i);
      for (int64_t s = 0; s < 2 * n; ++s) w.at(i, s) /= pivot;
      for (int64_t r = 0; r < n; ++r) {
        // Row i would otherwise be subtracted from itself and become zero.
        if (r == i) continue;
        // Saved for the same reason as the pivot: the loop sets w.at(r, i) to 0 on its way.
        const double f = w.at(r, i);
        for (int64_t s = 0; s < 2 * n; ++s) w.at(r, s) -= w.at(i, s) * f;
      }
    }
    if (mx::refuse_text_destination(d, "MXINV")) return 0;
    // From here on only w is read, so replacing the operand's own array does no harm.
    ScriptArray* dst = mx::make_matrix(t, d, n, n);
    if (!dst) return 0;
    for (int64_t r = 0; r < n; ++r)
      for (int64_t c = 0; c < n; ++c) dst->numbers[static_cast<size_t>(r * n + c)] = w.at(r, n + c);
    return 1;
  });
}

// MXSOLVE(a, b, x): elimination with partial pivoting on [a | b], then
// back substitution.
double mx_solve(ArrayTable& t, std::string_view a, std::string_view b, std::string_view x) {
  return guarded("MXSOLVE", [&]() -> double {
    const ScriptArray* m = operand(t, a, Shape::MATRIX);
    const ScriptArray* v = operand(t, b, Shape::EITHER);
    if (!m || !v) {
      report_error("Invalid vector/matrix in MXSOLVE");
      return 0;
    }
    if (m->rows() != m->columns()) {
      report_error("MXSOLVE requires a square coefficient matrix A");
      return 0;
    }
    const int64_t n = m->rows();
    // A matrix as b passes the operand lookup and is turned down here, with the size message.
    if (v->dims != 1 || v->rows() != n) {
      report_error("Dimension mismatch in MXSOLVE (size of b must match rows of A)");
      return 0;
    }
    // Column n carries b, so it takes part in every exchange and elimination step.
    Work w = mx::zero_work(n, n + 1);
    for (int64_t r = 0; r < n; ++r) {
      for (int64_t c = 0; c < n; ++c) w.at(r, c) = m->numbers[static_cast<size_t>(r * n + c)];
      w.at(r, n) = v->numbers[static_cast<size_t>(r)];
    }
    for (int64_t e = 0; e < n; ++e) {
      const int64_t p = pivot_row(w, e, e);
      if (is_zero(w.at(p, e))) {
        report_error("Singular or inconsistent system in MXSOLVE");
        return 0;
      }
      if (p != e) w.swap_rows(e, p, e);
      for (int64_t r = e + 1; r < n; ++r) {
        const double f = w.at(r, e) / w.at(e, e);
        for (int64_t s = e + 1; s <= n; ++s) w.at(r, s) -= w.at(e, s) * f;
      }
    }
    if (mx::refuse_text_destination(x, "MXSOLVE")) return 0;
    std::vector<double> solution(static_cast<size_t>(n));
    // Runs upward from the last unknown, as each row needs the ones below it solved. For 2x + y =
    // 5 and x + 3y = 10, elimination leaves 2.5y = 7.5, so y = 3 and then x = (5 - 3) / 2 = 1. The
    // divisors were all checked as pivots above.
    for (int64_t i = n - 1; i >= 0; --i) {
      double s = w.at(i, n);
      for (int64_t k = i + 1; k < n; ++k) s -= solution[static_cast<size_t>(k)] * w.at(i, k);
      solution[static_cast<size_t>(i)] = s / w.at(i, i);
    }
    ScriptArray* dst = mx::make_vector(t, x, n);
    if (!dst) return 0;
    // The vector already has the n elements the destination was created with, so it can replace
    // its storage whole.
    dst->numbers = std::move(solution);
    return 1;
  });
}

// MXLU(a, l, u): Doolittle's method without pivoting.
double mx_lu(ArrayTable& t, std::string_view a, std::string_view l, std::string_view u) {
  return guarded("MXLU", [&]() -> double {
    const ScriptArray* x = square_operand(t, a, "MXLU");
    if (!x) return 0;
    const Work src = mx::copy_of(*x);
    const int64_t n = src.rows;
    Work lw = mx::zero_work(n, n), uw = mx::zero_work(n, n);
    for (int64_t i = 0; i < n; ++i) {
      // Row i of U comes before column i of L, which divides by the new diagonal element. Both
      // sums use only rows and columns finished in earlier steps.
      for (int64_t k = i; k < n; ++k) {
        double sum = 0;
        for (int64_t j = 0; j < i; ++j) sum += lw.at(i, j) * uw.at(j, k);
        uw.at(i, k) = src.at(i, k) - sum;
      }
      // Rows are never exchanged, so an invertible matrix such as (0, 1), (1, 0) also ends here.
      if (is_zero(uw.at(i, i))) {
        report_error("Zero pivot encountered in MXLU");
        return 0;
      }
      lw.at(i, i) = 1;
      for (int64_t k = i + 1; k < n; ++k) {
        double sum = 0;
        for (int64_t j = 0; j < i; ++j) sum += lw.at(k, j) * uw.at(j, i);
        // For rows (4, 3) and (6, 3) this gives 6 / 4 = 1.5, and the next step sets the last
        // element of U to 3 - 1.5 * 3 = -1.5.
        lw.at(k, i) = (src.at(k, i) - sum) / uw.at(i, i);
      }
    }
    if (!check_two_destinations(l, u, "MXLU")) return 0;
    ScriptArray* ld = mx::make_matrix(t, l, n, n);
    if (!ld) return 0;
    // Filled before u is created, so ld is not needed after the second array is made.
    mx::fill(*ld, lw);
    ScriptArray* ud = mx::make_matrix(t, u, n, n);
    if (!ud) return 0;
    mx::fill(*ud, uw);
    return 1;
  });
}

// MXQR(a, q, r): modified Gram-Schmidt.
double mx_qr(ArrayTable& t, std::string_view a, std::string_view q, std::string_view r) {
  return guarded("MXQR", [&]() -> double {
    const ScriptArray* x = operand(t, a, Shape::MATRIX);
    if (!x) {
      report_error("Invalid 2D numeric matrix in MXQR");
      return 0;
    }
    // More columns than rows would always be linearly dependent.
    if (x->rows() < x->columns()) {
      report_error("MXQR requires rows >= columns");
      return 0;
    }
    Work qw = mx::copy_of(*x);
    const int64_t m = qw.rows, n = qw.cols;
    Work rw = mx::zero_work(n, n);
    for (int64_t i = 0; i < n; ++i) {
      double squares = 0;
      for (int64_t row = 0; row < m; ++row) squares += qw.at(row, i) * qw.at(row, i);
      const double norm = std::sqrt(squares);
      // What remains of column i has no part outside the earlier columns, and dividing by such a
      // norm would be meaningless.
      if (norm < MX_TOLERANCE) {
        report_error("Linearly dependent columns in MXQR");
        return 0;
      }
      rw.at(i, i) = norm;
      // Column i becomes a unit vector: (3, 4) has norm 5 and turns into (0.6, 0.8).
      for (int64_t row = 0; row < m; ++row) qw.at(row, i) /= norm;
      for (int64_t j = i + 1; j < n; ++j) {
        double h = 0;
        // The projection uses column j as already reduced by the earlier columns, not the original
        // one; this is what makes the method the modified form.
        for (int64_t row = 0; row < m; ++row) h += qw.at(row, j) * qw.at(row, i);
        rw.at(i, j) = h;
        for (int64_t row = 0; row < m; ++row) qw.at(row, j) -= h * qw.at(row, i);
      }
    }
    if (!check_two_destinations(q, r, "MXQR")) return 0;
    ScriptArray* qd = mx::make_matrix(t, q, m, n);
    if (!qd) return 0;
    mx::fill(*qd, qw);
    ScriptArray* rd = mx::make_matrix(t, r, n, n);
    if (!rd) return 0;
    mx::fill(*rd, rw);
    return 1;
  });
}

// MXRANK(a): row echelon elimination with partial pivoting.
double mx_rank(const ArrayTable& t, std::string_view a) {
  return guarded("MXRANK", [&]() -> double {
    const ScriptArray* x = operand(t, a, Shape::MATRIX);
    if (!x) {
      report_error("Invalid 2D numeric matrix");
      return 0;
    }
    Work w = mx::copy_of(*x);
    int64_t current = 0, rank = 0;
    for (int64_t c = 0; c < w.cols && current < w.rows; ++c) {
      const int64_t p = pivot_row(w, current, c);
      // Only the column advances; the current row stays available as pivot row for the next
      // column.
      if (is_zero(w.at(p, c))) continue;
      if (p != current) w.swap_rows(current, p, c);
      for (int64_t r = current + 1; r < w.rows; ++r) {
        const double f = w.at(r, c) / w.at(current, c);
        // For rows (1, 2) and (2, 4) the second row is the pivot, f is 0.5 and the other row
        // becomes zeros, so the next column finds no pivot and the rank is 1.
        for (int64_t s = c; s < w.cols; ++s) w.at(r, s) -= w.at(current, s) * f;
      }
      ++rank;
      ++current;
    }
    return static_cast<double>(rank);
  });
}

}  // namespace tarvel
