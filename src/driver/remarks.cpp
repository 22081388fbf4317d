/*
 * Turns a remark's identifier and arguments into one prefixed line and hands it to
 * write_located_note. write_remark looks up the kind and fills in the text, then passes both to
 * write_remark_text, the one place that tests remarks_off. Rows are found by position, so the
 * compile-time checks tie the table to the order and size of the enum.
 */
#include "driver/remarks.h"

#include <array>

#include "driver/diagnostics.h"

namespace tarvel {
namespace {

struct RemarkRow {
  Remark id;
  RemarkKind kind;
  std::string_view text;  // {1}, {2}, ... stand for the arguments
};

using enum RemarkKind;

constexpr std::array kRemarks = {
    RemarkRow{Remark::HIDDEN_BY_BUILTIN, WARNING,
              "{1} {2} is hidden by the built-in function {3}: calls reach the built-in; "
              "choose another name"},
    RemarkRow{Remark::CASE_TWINS, WARNING,
              "{1} and {2} are two different variables (variable names are case-sensitive)"},
    RemarkRow{Remark::SHARED_VARIABLE, WARNING,
              "{1} assigns {2}, which {3} also uses: variables are shared; write LOCAL {2} in "
              "the procedure to keep its own"},
    RemarkRow{Remark::FOR_RUNS_ONCE, WARNING,
              "FOR {1} starts at {2}, already past its limit {3}, yet the body runs once: the "
              "test is at NEXT"},
};
static_assert(kRemarks.size() == static_cast<size_t>(Remark::COUNT_), "one row per remark");

constexpr bool rows_in_order() {
  for (size_t i = 0; i < kRemarks.size(); ++i)
    if (static_cast<size_t>(kRemarks[i].id) != i) return false;
  return true;
}
static_assert(rows_in_order(), "rows are in the order of Remark");

// Indexes without a bounds check, so id must be a real remark: COUNT_ would read one past the last
// row.
const RemarkRow& row_of(Remark id) { return kRemarks[static_cast<size_t>(id)]; }

}  // namespace

bool remarks_off = false;

RemarkKind remark_kind(Remark id) { return row_of(id).kind; }

std::string remark_text(Remark id, std::initializer_list<std::string_view> args) {
  const std::string_view text = row_of(id).text;
  std::string out;
  out.reserve(text.size() + 32);
  for (size_t i = 0; i < text.size(); ++i) {
    // A slot is exactly three characters with one digit from 1 to 9; "{10}" or a lone brace is
    // copied as it stands.
    const bool slot = text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' &&
                      text[i + 1] >= '1' && text[i + 1] <= '9';
    if (!slot) {
      out += text[i];
      continue;
    }
    const size_t n = static_cast<size_t>(text[i + 1] - '1');
    // "{2}" gives n = 1, the second argument. A slot without an argument drops out of the text.
    if (n < args.size()) out += *(args.begin() + n);
    // Moves to the closing brace; the loop's own step then passes it.
    i += 2;
  }
  return out;
}

void write_remark_text(int32_t expanded_line, RemarkKind kind, std::string_view text) {
  if (remarks_off) return;
  std::string line(kind == RemarkKind::WARNING ? "warning: " : "note: ");
  line += text;
  write_located_note(expanded_line, line);
}

void write_remark(int32_t expanded_line, Remark id, std::initializer_list<std::string_view> args) {
  write_remark_text(expanded_line, remark_kind(id), remark_text(id, args));
}

}  // namespace tarvel
