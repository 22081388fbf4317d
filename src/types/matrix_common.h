#pragma once
// Shared pieces of the matrix library files (not used elsewhere): operand
// checks, destination creation, working storage and the out-of-memory guard.

#include <cstdint>
#include <new>
#include <string_view>
#include <vector>

#include "base/report.h"
#include "types/array_table.h"

namespace tarvel::mx {

enum class Shape { VECTOR, MATRIX, EITHER };

// The operand when it exists, is numeric and has the wanted shape.
const ScriptArray* operand(const ArrayTable& t, std::string_view name, Shape shape);

// True when both texts name the same array (trimmed, letter case ignored).
bool same_array_name(std::string_view p, std::string_view q);

// True when d names a text array; prints "Type mismatch in <fn> destination".
bool refuse_text_destination(std::string_view d, std::string_view fn);

// Creates d as a rows x cols matrix or an n-element vector of zeros;
// nullptr when a size is below 1 (no message) or it cannot be made.
ScriptArray* make_matrix(ArrayTable& t, std::string_view d, int64_t rows, int64_t cols);
ScriptArray* make_vector(ArrayTable& t, std::string_view d, int64_t n);

// Most doubles one working array may hold.
inline constexpr int64_t MAX_WORK_ELEMENTS = 2 * MAX_ARRAY_ELEMENTS;

// A dense rows x cols working array, row-major.
struct Work {
  int64_t rows = 0, cols = 0;
  std::vector<double> v;

  double& at(int64_t r, int64_t c) { return v[static_cast<size_t>(r * cols + c)]; }
  double at(int64_t r, int64_t c) const { return v[static_cast<size_t>(r * cols + c)]; }
  void swap_rows(int64_t r1, int64_t r2, int64_t from_col);
};
// Zero-filled working storage; throws std::bad_alloc past MAX_WORK_ELEMENTS.
Work zero_work(int64_t rows, int64_t cols);
// A copy of a numeric operand as rows x columns.
Work copy_of(const ScriptArray& a);

// Copies w's elements into the storage of d (same element count).
void fill(ScriptArray& d, const Work& w);

// Runs body, turning memory exhaustion into "Out of memory in <fn>" and 0.
template <class Body>
double guarded(std::string_view fn, Body&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    report_error("Out of memory in ", fn);
    return 0;
  }
}

}  // namespace tarvel::mx
