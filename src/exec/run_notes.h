#pragma once
// The executor's side of the notes of a run (base/notes.h): each check is
// an inline test of the rare case where the statement already decides it,
// and the note itself is made out of line.

#include <string_view>

#include "ast/stmt.h"
#include "eval/variables.h"
#include "types/value.h"

namespace tarvel {

[[gnu::cold, gnu::noinline]] void note_number_into_array(const Value& v, std::string_view array);
[[gnu::cold, gnu::noinline]] void note_fraction_into_whole(VarSlot slot, const Value& v);
[[gnu::cold, gnu::noinline]] void note_for_past_limit(const ForStmt& s, double start, double limit);
[[gnu::cold, gnu::noinline]] void note_data_bare_word(std::string_view word, const Value& v);
[[gnu::cold, gnu::noinline]] void note_text_into_number(VarSlot slot, const Value& d);
[[gnu::cold, gnu::noinline]] void note_text_into_array(const Value& d, std::string_view array);
[[gnu::cold, gnu::noinline]] void note_fraction_in_for(const ForStmt& s, const Value& v);
[[gnu::cold, gnu::noinline]] void note_complex_in_for(const ForStmt& s, const Value& v,
                                                      std::string_view part);

// The number a numeric array element keeps of v: a fraction keeps its
// nearest number and a complex number its real part, which a note tells.
inline double number_for_element(const Value& v, std::string_view array) {
  if ((v.is_rational && v.den != 1) || (v.is_complex && v.imag != 0.0)) [[unlikely]]
    note_number_into_array(v, array);
  return v.number;
}

// READ gives a scalar the DATA text as it is, and a variable that holds
// numbers reads it back as a number: "Ada" as 0, "12abc" as 12. Call after
// the store.
inline void check_text_read(VarSlot slot, const Value& d) {
  if (!d.is_number && !d.text.empty()) [[unlikely]]
    note_text_into_number(slot, d);
}

// A variable declared AS INTEGER or AS LONG keeps whatever number it gets.
inline void check_whole_store(VarSlot slot, const Value& v) {
  if (!var_whole_type(slot).empty()) [[unlikely]]
    note_fraction_into_whole(slot, v);
}

// A FOR loop counts with plain numbers: a complex start, limit or step
// counts as its real part.
inline void check_for_plain(const ForStmt& s, const Value& v, std::string_view part) {
  if (v.is_complex && v.imag != 0.0) [[unlikely]]
    note_complex_in_for(s, v, part);
}

// The same, and an exact fraction as its start or step counts as its
// nearest number (a fraction as the limit only decides where it stops).
inline void check_for_exact(const ForStmt& s, const Value& v, std::string_view part) {
  if (v.is_rational && v.den != 1) [[unlikely]]
    note_fraction_in_for(s, v);
  check_for_plain(s, v, part);
}

// FOR tests its limit only at NEXT: a start already past it still runs the
// body once (the test NEXT makes, before the first pass).
inline void check_for_start(const ForStmt& s, double start, double limit, double step) {
  if (step != 0.0 && (step > 0 ? start > limit : start < limit)) [[unlikely]]
    note_for_past_limit(s, start, limit);
}

}  // namespace tarvel
