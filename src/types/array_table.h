#pragma once
// Script arrays: one- or two-dimensional, numeric or text (the name ends in
// "$"), with arbitrary inclusive integer bounds and row-major storage.
//
// The ArrayTable keeps arrays in creation order (for anything that lists
// them) and finds them through a hash index keyed by the trimmed,
// lower-cased name, so array names are case-insensitive. Entries are held
// by pointer: a ScriptArray* stays valid until that array is erased or the
// table is cleared, whatever else is created meanwhile.
//
// Operations print their messages on the console themselves; a false
// result tells the calling statement to halt (or, for warnings, is only
// informative).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarvel {

// Most elements one array may hold; larger requests are refused with a
// message instead of exhausting memory (2^28 doubles are 2 GiB).
inline constexpr int64_t MAX_ARRAY_ELEMENTS = int64_t{1} << 28;
// Most elements of a text array: each empty text already takes a few
// words, so the same byte budget allows fewer of them (2^26 texts are 2 GiB).
inline constexpr int64_t MAX_TEXT_ARRAY_ELEMENTS = int64_t{1} << 26;

struct ScriptArray {
  std::string name;  // as first created, trimmed, letter case kept
  bool is_text = false;
  int32_t dims = 1;  // 1 or 2
  // Bounds are 32-bit values kept in 64 bits: an empty array has
  // ub1 = lb1 - 1, which for lb1 = -2^31 lies below 32 bits.
  int64_t lb1 = 0, ub1 = -1;
  int64_t lb2 = 0, ub2 = 0;  // 0 and 0 for a one-dimensional array
  std::vector<double> numbers;     // numeric arrays
  std::vector<std::string> texts;  // text arrays

  // ub1 - lb1 + 1, never below 0.
  int64_t rows() const;
  // ub2 - lb2 + 1 for two dimensions (never below 0), else 1.
  int64_t columns() const { return dims == 2 ? std::max<int64_t>(0, ub2 - lb2 + 1) : 1; }
  // rows() * columns().
  int64_t element_count() const;
};

class ArrayTable {
 public:
  // The array of that name (trimmed, case-insensitive), or nullptr.
  ScriptArray* find(std::string_view name) const;
  // Appends a new empty entry; the caller fills it. The name must be new.
  ScriptArray& append(std::string_view trimmed_name);
  // Removes the entry of that name; returns whether it existed.
  bool remove(std::string_view name);
  // Drops every array.
  void clear();

  // Arrays in creation order.
  const std::vector<std::unique_ptr<ScriptArray>>& entries() const { return entries_; }

  // Changes whenever an array is added or removed or the table cleared, to
  // a number no table had before: a ScriptArray* found while the
  // generation had a value stays the right answer while it keeps it.
  uint64_t generation() const { return generation_; }

 private:
  void touch();
  uint64_t generation_ = 0;  // 0: nothing added yet

  // Lets the index be searched with a string_view, without a temporary.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  std::vector<std::unique_ptr<ScriptArray>> entries_;
  // Trimmed, lower-cased name to entry.
  std::unordered_map<std::string, ScriptArray*, NameHash, std::equal_to<>> index_;
};

// ---- Lookup and element access ------------------------------------------

// find_array: the array named name (blanks trimmed, letter case ignored).
ScriptArray* find_array(const ArrayTable& table, std::string_view name);

// find_array through a cache the caller keeps (an expression or statement
// node): the name is looked up again only when the table's generation has
// changed since the cached answer.
inline ScriptArray* find_array_cached(const ArrayTable& table, std::string_view name, ScriptArray*& cached,
                                      uint64_t& generation) {
  if (generation != table.generation()) {
    cached = find_array(table, name);
    generation = table.generation();
  }
  return cached;
}

// True when (i) of a one-dimensional array, or (i, j) of a two-dimensional
// one, lies inside the bounds (j is ignored for one dimension).
inline bool in_bounds(const ScriptArray& a, int64_t i, int64_t j = 0) {
  if (i < a.lb1 || i > a.ub1) return false;
  return a.dims != 2 || (j >= a.lb2 && j <= a.ub2);
}
// Storage position of element (i, j), row-major; bounds are not checked.
// For a one-dimensional array j is ignored.
inline size_t element_position(const ScriptArray& a, int64_t i, int64_t j = 0) {
  if (a.dims != 2) return static_cast<size_t>(i - a.lb1);
  return static_cast<size_t>((i - a.lb1) * a.columns() + (j - a.lb2));
}
// The position when (i, j) is inside the bounds, else nullopt.
std::optional<size_t> checked_position(const ScriptArray& a, int64_t i, int64_t j = 0);

// ---- Creation and resizing ---------------------------------------------

// dim_array: creates the array, or re-creates an existing one with new
// bounds (old contents lost, stored name kept). dims is 1 or 2. Prints
// "Invalid array bounds for " / "Invalid 2D array bounds for " + name and
// returns false on bad bounds (also on sizes past MAX_ARRAY_ELEMENTS or
// when memory runs out, with their own messages).
[[nodiscard]] bool dim_array(ArrayTable& table, std::string_view name, int32_t dims, int32_t lb1,
                             int32_t ub1, int32_t lb2 = 0, int32_t ub2 = 0);

// redim_array: REDIM [PRESERVE] name(ub1 [, ub2]). Without preserve the
// lower bounds are kept and contents lost; with preserve the overlapping
// block of elements is kept. Returns false after printing a message.
[[nodiscard]] bool redim_array(ArrayTable& table, std::string_view name, bool preserve,
                               int32_t dims, int32_t ub1, int32_t ub2 = 0);

// erase_array: removes the array; prints "Array not dimensioned in ERASE: "
// + name and returns false when there is none (a warning).
bool erase_array(ArrayTable& table, std::string_view name);

// Releases the element storage: the vectors become empty.
void free_array_storage(ScriptArray& a);

// ---- List operations (one-dimensional arrays; others are left alone) ----

// array_insert: the new element (text for a text array, number otherwise)
// goes to position index - lb1 clamped to 0..count; ub1 grows by one.
// Returns false (after a message) only when the size limit or memory stops it.
[[nodiscard]] bool array_insert(ScriptArray& a, int64_t index, double number, std::string_view text);

// array_delete: removes element index. Prints "Cannot delete from empty
// array" or "Subscript out of range in DELETE" (warnings) and returns false
// when it cannot.
bool array_delete(ScriptArray& a, int64_t index);

}  // namespace tarvel
