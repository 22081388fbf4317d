// The dictionary built-ins DLEN, DHAS/KEYEXISTS, DGET$ and DGET. The first
// argument names the dictionary by the name rule; the key is the second
// argument's text, used as it is (a numeric key is the empty key).
#include "eval/builtin_handlers.h"
#include "exec/runtime.h"
#include "text/number_text.h"
#include "types/dictionary.h"

namespace tarvel::builtin {
namespace {

const DictionaryTable& dictionaries() { return exec_state().dictionaries; }

// The stored text under the call's dictionary and key, or nullptr.
const std::string* stored(const BuiltinCall& c) {
  return dict_lookup(dictionaries(), c.arg_name(), c.arg_text(2));
}

// Rational and complex values keep their kind in the store.
bool is_rational_or_complex(std::string_view text) {
  return text.starts_with("RAT:") || text.starts_with("CPLX:");
}

}  // namespace

// DLEN(d): the number of keys.
void dlen(const BuiltinCall& c) { c.set_number(dict_len(dictionaries(), c.arg_name())); }

// DHAS / KEYEXISTS(d, key): false for a missing dictionary, silently.
void dhas(const BuiltinCall& c) { c.set_boolean(dict_has(dictionaries(), c.arg_name(), c.arg_text(2))); }

// DGET$(d, key [, default]): the stored text, rationals and complex values
// as PRINT shows them; the default's text when nothing is stored.
void dget_text(const BuiltinCall& c) {
  const std::string* text = stored(c);
  if (!text) {
    c.set_text(c.arg_text(3));
  } else if (is_rational_or_complex(*text)) {
    c.set_text(value_to_display_text(storage_text_to_value(*text)));
  } else {
    c.set_text(*text);
  }
}

// DGET(d, key [, default]): a stored rational or complex value with its
// kind, anything else through the number conversion (so "true" reads 0);
// the default's number when nothing is stored.
void dget(const BuiltinCall& c) {
  const std::string* text = stored(c);
  if (!text) {
    c.set_number(c.arg_number(3));
  } else if (is_rational_or_complex(*text)) {
    storage_text_to_value(*text, c.result);
  } else {
    c.set_number(text_to_number(*text));
  }
}

}  // namespace tarvel::builtin
