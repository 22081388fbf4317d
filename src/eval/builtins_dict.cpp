// The dictionary built-ins DLEN, DHAS/KEYEXISTS, DGET$ and DGET. The first
// argument names the dictionary by the name rule; the key is the second
// argument's text, used as it is (a numeric key is the empty key).
#include "eval/builtin_handlers.h"
#include "exec/runtime.h"
#include "types/dictionary.h"

namespace tarvel::builtin {
namespace {

const DictionaryTable& dictionaries() { return exec_state().dictionaries; }

}  // namespace

// DLEN(d): the number of keys.
void dlen(const BuiltinCall& c) { c.set_number(dict_len(dictionaries(), c.arg_name())); }

// DHAS / KEYEXISTS(d, key): false for a missing dictionary, silently.
void dhas(const BuiltinCall& c) { c.set_boolean(dict_has(dictionaries(), c.arg_name(), c.arg_text(2))); }

// DGET$(d, key [, default]).
void dget_text(const BuiltinCall& c) {
  c.set_text(dict_get_text(dictionaries(), c.arg_name(), c.arg_text(2), c.arg_text(3)));
}

// DGET(d, key [, default]).
void dget(const BuiltinCall& c) {
  dict_get_number(dictionaries(), c.arg_name(), c.arg_text(2), c.arg_number(3), c.result);
}

}  // namespace tarvel::builtin
