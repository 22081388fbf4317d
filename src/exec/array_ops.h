#pragma once
// The data side of the list statements on script arrays: PUSH/APPEND, POP,
// INSERT, DELETE, REVERSE, SORT and SPLIT. Each prints its own message;
// a false result means the calling statement halts the run.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "types/array_table.h"

namespace tarvel {

// The array an ARRAY_OP statement works on: prints "Array not found: " or,
// when one_dimensional is asked for and the array has two dimensions,
// "Operation only supports 1D arrays: " + name, and gives nullptr.
ScriptArray* find_list_array(ArrayTable& table, std::string_view name, bool one_dimensional);

// PUSH a, v: v must be a number for a numeric array and a text for a text
// array ("Type mismatch in PUSH"); it becomes the new last element.
[[nodiscard]] bool array_push(ScriptArray& a, bool value_is_number, double number,
                              std::string_view text);

// The last element, removed by POP.
struct PoppedElement {
  bool is_text = false;
  double number = 0;
  std::string text;
};
// POP a [, v]: "Cannot POP from empty array: " + name when it has none.
// Messages name the array as the statement wrote it (`name`), or by its
// stored name when no name is given.
[[nodiscard]] std::optional<PoppedElement> array_pop(ScriptArray& a, std::string_view name = {});

// INSERT a, i, v: i must lie in 0..ub1+1 ("Subscript out of range in
// INSERT"), then the PUSH type rule ("Type mismatch in INSERT").
[[nodiscard]] bool array_insert_checked(ScriptArray& a, int64_t i, bool value_is_number,
                                        double number, std::string_view text);

// DELETE a, i: i must lie in 0..ub1 ("Subscript out of range in DELETE").
[[nodiscard]] bool array_delete_checked(ScriptArray& a, int64_t i);

// REVERSE a: the elements in the opposite order.
void array_reverse(ScriptArray& a);

// SORT a [, from, to [, col]] — the explicit range, when given.
struct SortRange {
  int64_t from = 0;
  int64_t to = 0;
  std::optional<int64_t> column;
};
// SORT: ascending, or descending when to < from; a two-dimensional array
// is sorted as whole rows by the key in column col (default lb2). Stable.
// Messages: "Subscript out of range in SORT: ", "Column out of range in
// SORT: " + name (the statement's name, as for POP).
[[nodiscard]] bool array_sort(ScriptArray& a, const std::optional<SortRange>& range,
                              std::string_view name = {});

// SPLIT text, separator, dest$(): both must be texts ("Type mismatch:
// SPLIT expects string arguments") and dest must end in "$" ("Expected
// destination string array in SPLIT: " + name). The array is re-created
// with the pieces (one per character for an empty separator).
[[nodiscard]] bool split_into_array(ArrayTable& table, std::string_view dest, bool args_are_texts,
                                    std::string_view text, std::string_view separator);

}  // namespace tarvel
