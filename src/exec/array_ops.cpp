#include "exec/array_ops.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>
#include <vector>

#include "base/ascii.h"
#include "base/messages.h"
#include "base/report.h"

namespace tarvel {

namespace {

// A text array takes only texts, a numeric array only numbers.
bool value_fits(const ScriptArray& a, bool value_is_number) { return a.is_text != value_is_number; }

}  // namespace

ScriptArray* find_list_array(ArrayTable& table, std::string_view name, bool one_dimensional) {
  ScriptArray* a = find_array(table, name);
  if (!a) {
    report_error("Array not found: ", name);
    return nullptr;
  }
  if (one_dimensional && a->dims != 1) {
    report_error("Operation only supports 1D arrays: ", name);
    return nullptr;
  }
  return a;
}

// PUSH a, v
bool array_push(ScriptArray& a, bool value_is_number, double number, std::string_view text) {
  if (!value_fits(a, value_is_number)) {
    report_error("Type mismatch in PUSH");
    return false;
  }
  return array_insert(a, int64_t{a.ub1} + 1, number, text);
}

// POP a [, v]
std::optional<PoppedElement> array_pop(ScriptArray& a, std::string_view name) {
  if (a.rows() == 0) {
    report_error("Cannot POP from empty array: ", name.empty() ? a.name : name);
    return std::nullopt;
  }
  PoppedElement last;
  last.is_text = a.is_text;
  if (a.is_text)
    last.text = std::move(a.texts.back());
  else
    last.number = a.numbers.back();
  (void)array_delete(a, a.ub1);
  return last;
}

// INSERT a, i, v
bool array_insert_checked(ScriptArray& a, int64_t i, bool value_is_number, double number,
                          std::string_view text) {
  if (i < 0 || i > int64_t{a.ub1} + 1) {
    report_error("Subscript out of range in INSERT");
    return false;
  }
  if (!value_fits(a, value_is_number)) {
    report_error("Type mismatch in INSERT");
    return false;
  }
  return array_insert(a, i, number, text);
}

// DELETE a, i — a position below lb1 only gives array_delete's warning.
bool array_delete_checked(ScriptArray& a, int64_t i) {
  if (i < 0 || i > a.ub1) {
    report_error(msg::kSubscriptOutOfRangeInDelete);
    return false;
  }
  (void)array_delete(a, i);
  return true;
}

// REVERSE a
void array_reverse(ScriptArray& a) {
  if (a.is_text)
    std::reverse(a.texts.begin(), a.texts.end());
  else
    std::reverse(a.numbers.begin(), a.numbers.end());
}

// ---- SORT ---------------------------------------------------------------

namespace {

// The rows from..to (counted from 0) of a, keyed by column key_col.
struct SortJob {
  ScriptArray& a;
  int64_t from, to;
  int64_t width, key_col;
  bool descending;

  size_t key_pos(int64_t row) const { return static_cast<size_t>(row * width + key_col); }

  // Whether rows x and y, x directly above y, are out of order: ascending
  // texts/numbers when x > y; descending texts when x < y, numbers when
  // not (x >= y). Equal keys never are.
  bool out_of_order(int64_t x, int64_t y) const {
    if (a.is_text) {
      const std::string& p = a.texts[key_pos(x)];
      const std::string& q = a.texts[key_pos(y)];
      return descending ? p < q : p > q;
    }
    double p = a.numbers[key_pos(x)], q = a.numbers[key_pos(y)];
    return descending ? !(p >= q) : p > q;
  }

  void swap_rows(int64_t x, int64_t y) {
    for (int64_t c = 0; c < width; ++c) {
      size_t px = static_cast<size_t>(x * width + c), py = static_cast<size_t>(y * width + c);
      if (a.is_text)
        std::swap(a.texts[px], a.texts[py]);
      else
        std::swap(a.numbers[px], a.numbers[py]);
    }
  }

  bool keys_have_nan() const {
    if (a.is_text) return false;
    for (int64_t r = from; r <= to; ++r)
      if (std::isnan(a.numbers[key_pos(r)])) return true;
    return false;
  }

  // The exchange sort itself, pass by pass; used when NaN keys make the
  // order inconsistent, so the result is exactly what the passes give.
  void bubble() {
    for (int64_t p = from; p < to; ++p)
      for (int64_t r = from; r <= to - (p - from) - 1; ++r)
        if (out_of_order(r, r + 1)) swap_rows(r, r + 1);
  }

  // With a consistent order the passes amount to a stable sort; this gives
  // the same result in n log n.
  void stable() {
    std::vector<int64_t> order(static_cast<size_t>(to - from + 1));
    std::iota(order.begin(), order.end(), from);
    std::stable_sort(order.begin(), order.end(),
                     [this](int64_t x, int64_t y) { return out_of_order(y, x); });
    if (a.is_text) permute(a.texts, order);
    else permute(a.numbers, order);
  }

  template <class T>
  void permute(std::vector<T>& storage, const std::vector<int64_t>& order) {
    std::vector<T> rows;
    rows.reserve(order.size() * static_cast<size_t>(width));
    for (int64_t src : order)
      for (int64_t c = 0; c < width; ++c)
        rows.push_back(std::move(storage[static_cast<size_t>(src * width + c)]));
    std::move(rows.begin(), rows.end(), storage.begin() + from * width);
  }
};

}  // namespace

// SORT a [, from, to [, col]]
bool array_sort(ScriptArray& a, const std::optional<SortRange>& range, std::string_view name) {
  if (name.empty()) name = a.name;
  if (a.ub1 < a.lb1) return true;
  int64_t from = a.lb1, to = a.ub1, col = a.lb2;
  bool descending = false;
  if (range) {
    from = range->from;
    to = range->to;
    if (range->column) col = *range->column;
    if (to < from) {
      descending = true;
      std::swap(from, to);
    }
  }
  if (from < a.lb1 || to > a.ub1) {
    report_error("Subscript out of range in SORT: ", name);
    return false;
  }
  if (a.dims == 2 && (col < a.lb2 || col > a.ub2)) {
    report_error("Column out of range in SORT: ", name);
    return false;
  }
  SortJob job{a, from - a.lb1, to - a.lb1, a.columns(), a.dims == 2 ? col - a.lb2 : 0, descending};
  try {
    if (job.keys_have_nan())
      job.bubble();
    else
      job.stable();
  } catch (const std::bad_alloc&) {
    report_error(msg::kOutOfMemoryForArray, name);
    return false;
  }
  return true;
}

// ---- SPLIT --------------------------------------------------------------

namespace {

// The pieces of text between non-overlapping occurrences of a non-empty
// separator, left to right; one piece per character for an empty one.
std::vector<std::string_view> split_pieces(std::string_view text, std::string_view sep) {
  std::vector<std::string_view> pieces;
  if (sep.empty()) {
    for (size_t k = 0; k < text.size(); ++k) pieces.push_back(text.substr(k, 1));
    return pieces;
  }
  size_t start = 0;
  for (size_t at = text.find(sep); at != std::string_view::npos; at = text.find(sep, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + sep.size();
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace

// SPLIT text, separator, dest$()
bool split_into_array(ArrayTable& table, std::string_view dest, bool args_are_texts,
                      std::string_view text, std::string_view separator) {
  if (!args_are_texts) {
    report_error("Type mismatch: SPLIT expects string arguments");
    return false;
  }
  std::string_view name = trim_spaces(dest);
  if (name.empty() || name.back() != '$') {
    report_error(msg::kSplitTarget, name);
    return false;
  }
  std::vector<std::string_view> pieces;
  if (!text.empty()) {
    try {
      pieces = split_pieces(text, separator);
    } catch (const std::bad_alloc&) {
      report_error(msg::kOutOfMemoryForArray, name);
      return false;
    }
  }
  if (static_cast<int64_t>(pieces.size()) > MAX_ARRAY_ELEMENTS) {
    report_error(msg::kArrayTooLarge, name);
    return false;
  }
  if (!dim_array(table, name, 1, 0, static_cast<int32_t>(pieces.size()) - 1)) return false;
  ScriptArray* a = find_array(table, name);
  for (size_t k = 0; k < pieces.size(); ++k) a->texts[k].assign(pieces[k]);
  return true;
}

}  // namespace tarvel
