// LEFT$, MID$ and RIGHT$ as assignment targets: part of a text variable
// overwritten in place.
#include <algorithm>
#include <string>

#include "eval/evaluator.h"
#include "eval/variables.h"
#include "exec/assign_targets.h"
#include "exec/exec_assign.h"
#include "exec/runtime.h"

namespace tarvel {

// LEFT$(v, n) = e | MID$(v, start [, count]) = e | RIGHT$(v, n) = e: part of
// v overwritten in place; its length never changes. MID$'s count is
// evaluated last and only when a replacement can happen; v is read after
// it (a FUNCTION it calls may have changed v).
bool exec_substr_assign(const SubstrAssignStmt& s) {
  const Value* value = evaluate(s.value.get());
  const std::string r = value->is_number ? std::string() : value->text;
  const int64_t n = floor_of(s.arg1.get());
  const VarSlot slot = var_slot(s.var_name);
  const auto rlen = static_cast<int64_t>(r.size());
  int64_t count = rlen;
  if (s.which == SubstrWhich::MID) {
    std::string scratch;
    if (n < 1 || static_cast<int64_t>(var_storage_text_view(slot, scratch).size()) < n || r.empty()) return false;
    if (s.arg2) {
      count = floor_of(s.arg2.get());
      if (halted() || count < 1) return false;
    }
  }
  std::string text = var_storage_text(slot);
  const auto len = static_cast<int64_t>(text.size());
  switch (s.which) {
    case SubstrWhich::LEFT:
    case SubstrWhich::RIGHT: {
      if (n < 1 || text.empty()) return false;
      const int64_t k = std::min({n, len, rlen});
      const int64_t from = s.which == SubstrWhich::LEFT ? 0 : len - k;
      text.replace(static_cast<size_t>(from), static_cast<size_t>(k), r, 0, static_cast<size_t>(k));
      break;
    }
    case SubstrWhich::MID: {
      if (len < n) return false;
      const int64_t k = std::min({count, len - (n - 1), rlen});
      text.replace(static_cast<size_t>(n - 1), static_cast<size_t>(k), r, 0, static_cast<size_t>(k));
      break;
    }
  }
  var_set_text(slot, text);
  return false;
}

}  // namespace tarvel
