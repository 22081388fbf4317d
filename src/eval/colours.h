#pragma once
// Console colours from script values: COLOR, COLOR items of PRINT and the
// colour arguments of built-ins take a number or a colour name.

#include "types/value.h"

namespace tarvel {

// The colour used when a value names no colour (light grey).
inline constexpr int DEFAULT_COLOUR = 7;

// colour_number(v): one of the 16 console colours 0-15.
//   no value          -> 7
//   a number          -> its floor, lowest four bits kept (16 -> 0, -1 -> 15)
//   a colour name     -> its number ("Yellow" -> 14, " gray " -> 7)
//   any other text    -> 7
[[nodiscard]] int colour_number(const Value* v);

}  // namespace tarvel
