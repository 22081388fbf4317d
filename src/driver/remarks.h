#pragma once
// Warnings and notes: what a learner is told on standard error about a
// trap that gives no message of its own, or a message that points at the
// wrong cause. Warnings are found before the run (the checks of check.h),
// notes while it runs. Every text is in the catalogue of remarks.cpp, and
// write_remark is the one way to standard error:
//   FILE:LINE: warning: TEXT      FILE:LINE: note: TEXT
// Standard output never sees a remark.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tarvel {

enum class RemarkKind : uint8_t { WARNING, NOTE };

// One entry of the catalogue each.
enum class Remark : uint8_t {
  HIDDEN_BY_BUILTIN,
  CASE_TWINS,
  SHARED_VARIABLE,
  FOR_RUNS_ONCE,
  COUNT_  // the number of remarks; keep last
};

// The text of a remark, its {1}, {2}, ... replaced by the arguments.
[[nodiscard]] std::string remark_text(Remark id, std::initializer_list<std::string_view> args = {});
[[nodiscard]] RemarkKind remark_kind(Remark id);

// Writes "FILE:LINE: warning: " (or "note: ") and the text to standard
// error; without a known line, "warning: " and the text. Nothing while
// remarks are off.
void write_remark(int32_t expanded_line, Remark id, std::initializer_list<std::string_view> args = {});
// The same for a text already made by remark_text (checks gather their
// warnings and write them in line order).
void write_remark_text(int32_t expanded_line, RemarkKind kind, std::string_view text);

// --quiet: no warnings and no notes.
extern bool remarks_off;

}  // namespace tarvel
