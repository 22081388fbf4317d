#pragma once
// Notes found while running: what a run does silently that a learner would
// not expect (a division by zero giving 0, a fraction stored into a
// numeric array, ...). Their texts are remarks of kind NOTE
// (base/remarks.h); --quiet silences them with the warnings.
//
// Notes come from the rare branches of hot paths, so the caller first asks
// note_wanted, which only counts a note already told for that line, and
// builds the note's details only when it answers true. Each note is told
// once per source line with the number of times it happened, at most
// kMaxNotesShown different ones per run. In a pipe or file a note is
// written when it first happens; when standard error shares the console's
// terminal the notes are held and told, dimmed, after the run
// (finish_notes), so that they never disturb a screen the script draws.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "base/remarks.h"

namespace tarvel {

// Most different notes told in one run; the rest are counted ("and N more").
inline constexpr int32_t kMaxNotesShown = 20;

// Counts one occurrence of the note at the statement being run. True when
// the note is to be told now: call report_note with its details next.
// False when remarks are off, the note was told for this line already, or
// the limit is reached.
[[nodiscard, gnu::cold]] bool note_wanted(Remark id);
// Tells (or holds) the note that note_wanted has just accepted.
[[gnu::cold]] void report_note(Remark id, std::initializer_list<std::string_view> args = {});
// Both, for a note without details.
[[gnu::cold]] void note(Remark id);

// End of a run: held notes are told dimmed, repeated notes get their count,
// notes beyond the limit their number. Forgets every note.
void finish_notes();

}  // namespace tarvel
