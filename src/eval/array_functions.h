#pragma once
// The built-in functions that inspect whole script arrays: UBOUND, LBOUND,
// the array forms of SUM, AVG, MIN and MAX, EMPTY and FIND. The caller
// decides the array name (the name rule, or the text of the single
// argument) and handles missing arguments and the argument-list forms.

#include <cstdint>
#include <optional>
#include <string_view>

#include "types/array_table.h"

namespace tarvel {

// UBOUND(a [, d]) / LBOUND(a [, d]): d = 1, or 2 on a two-dimensional
// array. Prints "Array not found in UBOUND: " + name or "Invalid dimension
// in UBOUND: " + spaced d (LBOUND likewise) and gives 0.
double array_ubound(const ArrayTable& t, std::string_view name, int32_t d = 1);
double array_lbound(const ArrayTable& t, std::string_view name, int32_t d = 1);

// SUM(a()), AVG(a()), MAX(a()), MIN(a()): over all elements of a numeric
// array in storage order; 0 without a message for a missing or text array
// or one without elements. MAX and MIN replace the running value only when
// an element is strictly greater (smaller).
double array_sum(const ArrayTable& t, std::string_view name);
double array_avg(const ArrayTable& t, std::string_view name);
double array_max(const ArrayTable& t, std::string_view name);
double array_min(const ArrayTable& t, std::string_view name);

// EMPTY(a): when an array of that name exists, whether its first dimension
// has no elements; nullopt when there is none (the caller then tests the
// value itself).
std::optional<bool> array_empty(const ArrayTable& t, std::string_view name);

// FIND(a, v): the index (in the array's numbering) of the first element
// equal to v — byte for byte with text for a text array, equal to number
// for a numeric one — or -1; also -1 for a missing, two-dimensional or
// empty array.
double array_find(const ArrayTable& t, std::string_view name, double number, std::string_view text);

}  // namespace tarvel
