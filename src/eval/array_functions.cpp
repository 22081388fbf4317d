/*
 * Answers questions about whole script arrays by looking the name up in the table and reading the
 * bounds or the element vector. The aggregates share numeric_elements, whose nullptr stands for a
 * missing, text or empty array and becomes a silent 0, while the bound functions report an error.
 * The table is only read.
 */
#include "eval/array_functions.h"

#include <string>

#include "base/report.h"

namespace tarvel {

namespace {

// A number with a blank before it when it is not negative (" 2", "-1").
std::string spaced(int32_t n) { return (n >= 0 ? " " : "") + std::to_string(n); }

// UBOUND / LBOUND: upper selects ub, fn names the function in messages.
double bound(const ArrayTable& t, std::string_view name, int32_t d, bool upper) {
  const std::string_view fn = upper ? "UBOUND" : "LBOUND";
  const ScriptArray* a = find_array(t, name);
  if (!a) {
    report_error("Array not found in " + std::string(fn) + ": ", name);
    return 0;
  }
  if (d == 1) return upper ? a->ub1 : a->lb1;
  // Dimension 2 of a one-dimensional array falls through to the error, as do 0 and negative
  // numbers.
  if (d == 2 && a->dims == 2) return upper ? a->ub2 : a->lb2;
  report_error("Invalid dimension in " + std::string(fn) + ": ", spaced(d));
  return 0;
}

// The elements of a numeric array with at least one element, or nullptr.
const std::vector<double>* numeric_elements(const ArrayTable& t, std::string_view name) {
  const ScriptArray* a = find_array(t, name);
  // An upper bound below the lower one means no elements. The test on numbers also protects
  // front() and the division by size() in the callers.
  if (!a || a->is_text || a->ub1 < a->lb1 || a->numbers.empty()) return nullptr;
  return &a->numbers;
}

}  // namespace

double array_ubound(const ArrayTable& t, std::string_view name, int32_t d) {
  return bound(t, name, d, true);
}

double array_lbound(const ArrayTable& t, std::string_view name, int32_t d) {
  return bound(t, name, d, false);
}

double array_sum(const ArrayTable& t, std::string_view name) {
  double total = 0;
  if (const std::vector<double>* v = numeric_elements(t, name))
    for (double e : *v) total += e;
  return total;
}

double array_avg(const ArrayTable& t, std::string_view name) {
  const std::vector<double>* v = numeric_elements(t, name);
  if (!v) return 0;
  return array_sum(t, name) / static_cast<double>(v->size());
}

double array_max(const ArrayTable& t, std::string_view name) {
  const std::vector<double>* v = numeric_elements(t, name);
  if (!v) return 0;
  // Starting from the first element, not from 0, keeps the result right when all are negative: -5
  // and -3 give -3.
  double m = v->front();
  for (double e : *v)
    if (e > m) m = e;
  return m;
}

double array_min(const ArrayTable& t, std::string_view name) {
  const std::vector<double>* v = numeric_elements(t, name);
  if (!v) return 0;
  double m = v->front();
  for (double e : *v)
    if (e < m) m = e;
  return m;
}

std::optional<bool> array_empty(const ArrayTable& t, std::string_view name) {
  const ScriptArray* a = find_array(t, name);
  if (!a) return std::nullopt;
  return a->ub1 < a->lb1;
}

double array_find(const ArrayTable& t, std::string_view name, double number, std::string_view text) {
  const ScriptArray* a = find_array(t, name);
  if (!a || a->dims != 1 || a->ub1 < a->lb1) return -1;
  const int64_t count = a->rows();
  for (int64_t p = 0; p < count; ++p) {
    const bool equal =
        a->is_text ? a->texts[static_cast<size_t>(p)] == text : a->numbers[static_cast<size_t>(p)] == number;
    // Storage position 0 belongs to the lower bound: with lb1 = 5, a match at p = 2 gives 7.
    if (equal) return static_cast<double>(p + a->lb1);
  }
  return -1;
}

}  // namespace tarvel
