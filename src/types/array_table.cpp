#include "types/array_table.h"

#include <algorithm>
#include <new>

#include "base/ascii.h"
#include "base/messages.h"
#include "base/report.h"

namespace tarvel {

namespace {

// The index key of a name: trimmed and lower-cased, in a buffer reused
// across lookups so finding an array allocates nothing once warmed up.
std::string_view lookup_key(std::string_view name) {
  static std::string buffer;
  name = trim_spaces(name);
  buffer.assign(name);
  lower_in_place(buffer);
  return buffer;
}

int64_t extent(int64_t lb, int64_t ub) { return std::max<int64_t>(0, ub - lb + 1); }

// The element limit of a numeric or a text array.
int64_t element_limit(bool text) { return text ? MAX_TEXT_ARRAY_ELEMENTS : MAX_ARRAY_ELEMENTS; }

// Element count of the given bounds, or -1 past the element limit.
int64_t checked_count(bool text, int32_t dims, int32_t lb1, int32_t ub1, int32_t lb2, int32_t ub2) {
  const int64_t limit = element_limit(text);
  int64_t rows = extent(lb1, ub1);
  int64_t cols = dims == 2 ? extent(lb2, ub2) : 1;
  if (rows > limit || cols > limit) return -1;
  int64_t n = rows * cols;
  return n > limit ? -1 : n;
}

void report_too_large(std::string_view name) { report_error(msg::kArrayTooLarge, name); }
void report_no_memory(std::string_view name) { report_error(msg::kOutOfMemoryForArray, name); }

// Zero-filled storage of n elements of the array's kind; false when
// memory runs out (the message is printed and the storage left empty).
bool allocate_storage(ScriptArray& a, int64_t n) {
  free_array_storage(a);
  try {
    if (a.is_text)
      a.texts.resize(static_cast<size_t>(n));
    else
      a.numbers.assign(static_cast<size_t>(n), 0.0);
  } catch (const std::bad_alloc&) {
    free_array_storage(a);
    report_no_memory(a.name);
    return false;
  }
  return true;
}

}  // namespace

// ---- ScriptArray and ArrayTable -----------------------------------------

int64_t ScriptArray::rows() const { return extent(lb1, ub1); }
int64_t ScriptArray::element_count() const { return rows() * columns(); }

ScriptArray* ArrayTable::find(std::string_view name) const {
  auto it = index_.find(lookup_key(name));
  return it == index_.end() ? nullptr : it->second;
}

void ArrayTable::touch() {
  static uint64_t last_generation = 0;
  generation_ = ++last_generation;
}

ScriptArray& ArrayTable::append(std::string_view trimmed_name) {
  touch();
  auto entry = std::make_unique<ScriptArray>();
  entry->name.assign(trimmed_name);
  ScriptArray* a = entry.get();
  index_[std::string(lookup_key(trimmed_name))] = a;
  entries_.push_back(std::move(entry));
  return *a;
}

bool ArrayTable::remove(std::string_view name) {
  auto it = index_.find(lookup_key(name));
  if (it == index_.end()) return false;
  ScriptArray* a = it->second;
  touch();
  index_.erase(it);
  entries_.erase(std::find_if(entries_.begin(), entries_.end(),
                              [a](const auto& e) { return e.get() == a; }));
  return true;
}

void ArrayTable::clear() {
  touch();
  index_.clear();
  entries_.clear();
}

ScriptArray* find_array(const ArrayTable& table, std::string_view name) { return table.find(name); }

// ---- Element access -----------------------------------------------------

std::optional<size_t> checked_position(const ScriptArray& a, int64_t i, int64_t j) {
  if (!in_bounds(a, i, j)) return std::nullopt;
  return element_position(a, i, j);
}

void free_array_storage(ScriptArray& a) {
  std::vector<double>().swap(a.numbers);
  std::vector<std::string>().swap(a.texts);
}

// ---- DIM, REDIM, ERASE --------------------------------------------------

// dim_array: one dimension allows ub1 = lb1 - 1 (no elements); two
// dimensions need at least one row and one column.
bool dim_array(ArrayTable& table, std::string_view name, int32_t dims, int32_t lb1, int32_t ub1,
               int32_t lb2, int32_t ub2) {
  name = trim_spaces(name);
  if (dims != 2) {
    dims = 1;
    lb2 = ub2 = 0;
    if (int64_t{ub1} < int64_t{lb1} - 1) {
      report_error("Invalid array bounds for ", name);
      return false;
    }
  } else if (ub1 < lb1 || ub2 < lb2) {
    report_error("Invalid 2D array bounds for ", name);
    return false;
  }
  const bool text = !name.empty() && name.back() == '$';
  int64_t n = checked_count(text, dims, lb1, ub1, lb2, ub2);
  if (n < 0) {
    report_too_large(name);
    return false;
  }
  ScriptArray* a = table.find(name);
  if (!a) a = &table.append(name);
  free_array_storage(*a);
  a->is_text = text;
  a->dims = dims;
  a->lb1 = lb1;
  a->ub1 = ub1;
  a->lb2 = lb2;
  a->ub2 = ub2;
  if (allocate_storage(*a, n)) return true;
  // Leave a consistent array without elements behind.
  a->dims = 1;
  a->lb1 = 0;
  a->ub1 = -1;
  a->lb2 = a->ub2 = 0;
  return false;
}

namespace {

// REDIM PRESERVE: new storage for the new upper bounds, holding the block
// of elements that both shapes share at the same (row, column).
// Messages name the array as the statement wrote it.
bool redim_preserve(ScriptArray& a, std::string_view name, int32_t ub1, int32_t ub2) {
  if (a.dims == 1 ? int64_t{ub1} < int64_t{a.lb1} - 1 : (ub1 < a.lb1 || ub2 < a.lb2)) {
    report_error("Invalid bounds in REDIM PRESERVE: ", name);
    return false;
  }
  if (a.dims == 1) ub2 = a.ub2;
  int64_t n = checked_count(a.is_text, a.dims, a.lb1, ub1, a.lb2, ub2);
  if (n < 0) {
    report_too_large(name);
    return false;
  }
  ScriptArray fresh;
  fresh.name = a.name;
  fresh.is_text = a.is_text;
  fresh.dims = a.dims;
  fresh.lb1 = a.lb1;
  fresh.ub1 = ub1;
  fresh.lb2 = a.lb2;
  fresh.ub2 = ub2;
  if (!allocate_storage(fresh, n)) return false;
  const int64_t rows = std::min(a.rows(), fresh.rows());
  const int64_t cols = std::min(a.columns(), fresh.columns());
  for (int64_t r = 0; r < rows; ++r) {
    for (int64_t c = 0; c < cols; ++c) {
      size_t from = static_cast<size_t>(r * a.columns() + c);
      size_t to = static_cast<size_t>(r * fresh.columns() + c);
      if (a.is_text)
        fresh.texts[to] = std::move(a.texts[from]);
      else
        fresh.numbers[to] = a.numbers[from];
    }
  }
  a.numbers.swap(fresh.numbers);
  a.texts.swap(fresh.texts);
  a.ub1 = ub1;
  a.ub2 = ub2;
  return true;
}

}  // namespace

// redim_array: REDIM [PRESERVE] name(ub1 [, ub2]).
bool redim_array(ArrayTable& table, std::string_view name, bool preserve, int32_t dims, int32_t ub1,
                 int32_t ub2) {
  if (dims != 2) {
    dims = 1;
    ub2 = 0;
  }
  if (ub1 < 0 || (dims == 2 && ub2 < 0)) {
    report_error("Illegal function call (negative array size): ", trim_spaces(name));
    return false;
  }
  ScriptArray* a = table.find(name);
  if (!a) return dim_array(table, name, dims, 0, ub1, 0, ub2);
  if (!preserve)
    return dim_array(table, name, dims, static_cast<int32_t>(a->lb1), ub1,
                     dims == 2 ? static_cast<int32_t>(a->lb2) : 0, ub2);
  if (dims != a->dims) {
    report_error("Cannot change dimensions with REDIM PRESERVE: ", trim_spaces(name));
    return false;
  }
  return redim_preserve(*a, trim_spaces(name), ub1, ub2);
}

bool erase_array(ArrayTable& table, std::string_view name) {
  if (table.remove(name)) return true;
  report_error("Array not dimensioned in ERASE: ", name);
  return false;
}

// ---- Insert and delete --------------------------------------------------

// array_insert: position index - lb1 clamped to 0..count; ub1 grows by one.
bool array_insert(ScriptArray& a, int64_t index, double number, std::string_view text) {
  if (a.dims != 1) return true;
  const int64_t size = a.rows();
  if (size + 1 > element_limit(a.is_text) || int64_t{a.ub1} + 1 > INT32_MAX) {
    report_too_large(a.name);
    return false;
  }
  const int64_t p = std::clamp<int64_t>(index - a.lb1, 0, size);
  try {
    if (a.is_text) {
      a.texts.resize(static_cast<size_t>(size));
      a.texts.insert(a.texts.begin() + p, std::string(text));
    } else {
      a.numbers.resize(static_cast<size_t>(size));
      a.numbers.insert(a.numbers.begin() + p, number);
    }
  } catch (const std::bad_alloc&) {
    report_no_memory(a.name);
    return false;
  }
  a.ub1 += 1;
  return true;
}

// array_delete: warnings for an empty array and an index outside it.
bool array_delete(ScriptArray& a, int64_t index) {
  if (a.dims != 1) return true;
  const int64_t last = int64_t{a.ub1} - a.lb1;
  if (last < 0) {
    report_error("Cannot delete from empty array");
    return false;
  }
  const int64_t p = index - a.lb1;
  if (p < 0 || p > last) {
    report_error(msg::kSubscriptOutOfRangeInDelete);
    return false;
  }
  if (a.is_text)
    a.texts.erase(a.texts.begin() + p);
  else
    a.numbers.erase(a.numbers.begin() + p);
  a.ub1 -= 1;
  if (a.ub1 < a.lb1) free_array_storage(a);
  return true;
}

}  // namespace tarvel
