// The dictionary statements: DICT, DSET, DDEL (KEYREMOVE), DCLEAR and
// DKEYS over the run's dictionary table. A key is the text of its value
// as it is (a numeric key is the empty text); a value is kept as its
// storage text, so it reads back with its kind.
#include <string>

#include "eval/evaluator.h"
#include "exec/collection_statements.h"
#include "exec/runtime.h"
#include "text/number_text.h"
#include "types/dictionary.h"

namespace tarvel {

namespace {

// The key text of a DSET or DDEL: the value's text, copied so that the
// value expression evaluated next cannot disturb it.
std::string key_text(const ExprNode* key) { return evaluate(key)->text; }

// DSET name, key, value: a missing dictionary halts.
bool dict_set_statement(const DictOpStmt& s) {
  ExecState& st = exec_state();
  const std::string key = key_text(s.key.get());
  const std::string stored = value_to_storage_text(*evaluate(s.value.get()));
  if (halted()) return true;
  return dict_set(st.dictionaries, s.dict_name, key, stored) ? false : request_halt();
}

}  // namespace

void clear_all_dictionaries() { exec_state().dictionaries.clear(); }

// DICT d | DSET d, key, value | DDEL d, key | KEYREMOVE d, key | DCLEAR d |
// DKEYS d, keys$()
bool exec_dict_op(const DictOpStmt& s) {
  ExecState& st = exec_state();
  switch (s.op) {
    case DictOp::DICT: dict_define(st.dictionaries, s.dict_name); return false;
    case DictOp::DSET: return dict_set_statement(s);
    case DictOp::DDEL: {
      const std::string key = key_text(s.key.get());
      if (halted()) return true;
      dict_delete(st.dictionaries, s.dict_name, key);
      return false;
    }
    case DictOp::DCLEAR: dict_clear(st.dictionaries, s.dict_name); return false;
    case DictOp::DKEYS:
      return dict_keys(st.dictionaries, st.arrays, s.dict_name, s.dest_array) ? false : request_halt();
  }
  return false;
}

}  // namespace tarvel
