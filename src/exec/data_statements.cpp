// READ and RESTORE over the DATA pool. The pool holds every DATA value,
// evaluated once before the run (run_program.cpp); READ takes them in
// order from the read position, RESTORE moves that position back.
#include <cstdint>
#include <optional>
#include <string>

#include "eval/arg_rules.h"
#include "eval/evaluator.h"
#include "eval/variables.h"
#include "exec/collection_statements.h"
#include "exec/run_notes.h"
#include "exec/runtime.h"
#include "parser/program.h"
#include "text/number_text.h"
#include "types/array_table.h"

namespace tarvel {

namespace {

int32_t floor_of(const ExprNode* e) { return to_count(number_of(*evaluate(e))); }

// READ into a(i) or a(i, j): a text array takes the item's storage text,
// a numeric array its number (0 for a text item).
bool read_into_element(const ReadTarget& t, const Value& d) {
  const int32_t i = floor_of(t.index1.get());
  const int32_t j = t.index2 ? floor_of(t.index2.get()) : 0;
  if (halted()) return true;
  ScriptArray* a = find_array(exec_state().arrays, t.name);
  if (!a) return runtime_error("Runtime error: Undefined array in READ: ", t.name);
  if (t.index2 && a->dims != 2) return runtime_error("Runtime error: Array is not 2D in READ: ", t.name);
  // One index addresses storage position i - lb1, also in a
  // two-dimensional array.
  std::optional<size_t> at;
  if (t.index2)
    at = checked_position(*a, i, j);
  else if (i >= a->lb1 && i <= a->ub1)
    at = static_cast<size_t>(int64_t{i} - a->lb1);
  if (!at) return runtime_error("Runtime error: Subscript out of range in READ: ", t.name);
  if (a->is_text) {
    a->texts[*at] = value_to_storage_text(d);
  } else if (d.is_number) {
    a->numbers[*at] = number_for_element(d, t.name);
  } else {
    if (!d.text.empty()) [[unlikely]] note_text_into_array(d, t.name);
    a->numbers[*at] = 0.0;
  }
  return false;
}

// A DATA item written as a bare word is the value of that variable before
// the run, which is never what the word was meant to say.
void note_if_bare_word(size_t position) {
  const ExecState& st = exec_state();
  const auto word = st.data_words.find(position);
  if (word != st.data_words.end()) note_data_bare_word(word->second, st.data_pool[position]);
}

}  // namespace

// READ target {, target}: each target takes the next DATA value; a scalar
// receives its storage text whatever the variable's kind.
bool exec_read(const ReadStmt& s) {
  ExecState& st = exec_state();
  for (const ReadTarget& t : s.targets) {
    if (st.data_read_pos >= st.data_pool.size()) return runtime_error("Runtime error: Out of DATA");
    if (!st.data_words.empty()) [[unlikely]] note_if_bare_word(st.data_read_pos);
    const Value& d = st.data_pool[st.data_read_pos++];
    if (t.index1) {
      if (read_into_element(t, d)) return true;
    } else {
      const VarSlot slot = var_slot(t.name);
      if (d.is_number) check_whole_store(slot, d);
      var_set_value(slot, d);
      check_text_read(slot, d);
    }
  }
  return false;
}

// RESTORE [label]: the next READ takes the first DATA value, or the first
// one after the label (DATA labels ignore letter case).
bool exec_restore(const RestoreStmt& s) {
  ExecState& st = exec_state();
  if (s.label.empty()) {
    st.data_read_pos = 0;
    return false;
  }
  const std::optional<int32_t> at = data_label_table().find(s.label);
  if (!at) return runtime_error("Runtime error: Undefined DATA label in RESTORE: ", s.label);
  st.data_read_pos = static_cast<size_t>(*at);
  return false;
}

}  // namespace tarvel
