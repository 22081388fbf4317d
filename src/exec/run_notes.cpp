// The notes the executor makes, out of line.
#include "exec/run_notes.h"

#include <cmath>
#include <string>

#include "base/ascii.h"
#include "base/notes.h"
#include "text/number_text.h"

namespace tarvel {

void note_number_into_array(const Value& v, std::string_view array) {
  const Remark id = v.is_complex ? Remark::COMPLEX_INTO_ARRAY : Remark::FRACTION_INTO_ARRAY;
  if (note_wanted(id)) report_note(id, {array, value_to_display_text(v), number_to_text(v.number)});
}

// Only a value with a fraction is worth a note: a whole number, a text and
// a complex number are not.
void note_fraction_into_whole(VarSlot slot, const Value& v) {
  if (!v.is_number || v.is_complex || v.is_boolean) return;
  const bool fraction = v.is_rational ? v.den != 1 : std::isfinite(v.number) && v.number != std::floor(v.number);
  if (!fraction) return;
  if (note_wanted(Remark::FRACTION_INTO_WHOLE))
    report_note(Remark::FRACTION_INTO_WHOLE, {var_name(slot), var_whole_type(slot), value_to_display_text(v)});
}

void note_for_past_limit(const ForStmt& s, double start, double limit) {
  if (note_wanted(Remark::FOR_PAST_LIMIT))
    report_note(Remark::FOR_PAST_LIMIT, {s.var_name, number_to_text(start), number_to_text(limit)});
}

void note_data_bare_word(std::string_view word, const Value& v) {
  if (note_wanted(Remark::DATA_BARE_WORD)) report_note(Remark::DATA_BARE_WORD, {word, value_to_display_text(v)});
}

// Only a text that is lost is worth a note: a number in quotes ("12",
// "3.50") reads back as that number, and "true" as true.
void note_text_into_number(VarSlot slot, const Value& d) {
  if (var_is_text(slot) || !var_record_type(slot).empty() || is_number_text(d.text)) return;
  Value back;
  read_variable(slot, back);
  const std::string shown = value_to_display_text(back);
  if (lower_case(shown) == lower_case(d.text)) return;
  if (note_wanted(Remark::DATA_TEXT_INTO_NUMBER))
    report_note(Remark::DATA_TEXT_INTO_NUMBER, {var_name(slot), d.text, shown});
}

// A numeric array element takes 0 for every text, also a number in quotes.
void note_text_into_array(const Value& d, std::string_view array) {
  if (!note_wanted(Remark::DATA_TEXT_INTO_ARRAY)) return;
  const std::string fix = is_number_text(d.text)
                              ? "write " + std::string(trim_spaces(d.text)) +
                                    " without quotes in the DATA line to read it as a number"
                              : "keep texts in a text array, " + std::string(array) + "$()";
  report_note(Remark::DATA_TEXT_INTO_ARRAY, {array, d.text, fix});
}

void note_fraction_in_for(const ForStmt& s, const Value& v) {
  if (note_wanted(Remark::FRACTION_IN_FOR))
    report_note(Remark::FRACTION_IN_FOR, {s.var_name, value_to_display_text(v), number_to_text(v.number)});
}

// For a complex start the fix shows its imaginary part added in the body:
// FOR z = 1+1i TO 3 becomes FOR k = 1 TO 3 with z = k + 1i.
void note_complex_in_for(const ForStmt& s, const Value& v, std::string_view part) {
  if (!note_wanted(Remark::COMPLEX_IN_FOR)) return;
  const std::string fix =
      part == "start" ? " (" + s.var_name + " = k + " + number_to_text(v.imag) + "i)" : "";
  report_note(Remark::COMPLEX_IN_FOR,
              {s.var_name, part, value_to_display_text(v), number_to_text(v.number), fix});
}

}  // namespace tarvel
