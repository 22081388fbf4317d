#pragma once
// Named dictionaries: text keys to values kept as storage texts, so numbers,
// booleans, rationals, complex values and texts come back with their kind.
//
// Each dictionary's store is a VarTable; DKEYS lists keys in its slot
// order. Dictionary names are trimmed and case-insensitive (found through a
// hash index; creation order is kept), keys are compared byte for byte.
//
// Operations print their own messages. Statements that must halt the run
// get false back; the others only warn.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "types/var_table.h"

namespace tarvel {

class ArrayTable;
struct Value;

struct Dictionary {
  std::string name;  // as written in the first DICT, blanks trimmed
  VarTable store;    // key text to storage text
};

class DictionaryTable {
 public:
  // The dictionary of that name (trimmed, case-insensitive), or nullptr.
  Dictionary* find(std::string_view name) const;
  // DICT name: a new empty dictionary, or an existing one emptied.
  Dictionary& define(std::string_view name);
  void clear();
  // Dictionaries in the order they were first defined.
  const std::vector<std::unique_ptr<Dictionary>>& entries() const { return entries_; }

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<std::unique_ptr<Dictionary>> entries_;
  std::unordered_map<std::string, Dictionary*, NameHash, std::equal_to<>> index_;
};

// ---- Statements ---------------------------------------------------------

// DICT name
void dict_define(DictionaryTable& dicts, std::string_view name);
// DSET name, key, value — storage_text is value_to_storage_text of the
// value. "Dictionary not defined in DSET: " + name halts.
[[nodiscard]] bool dict_set(DictionaryTable& dicts, std::string_view name, std::string_view key,
                            std::string_view storage_text);
// DDEL / KEYREMOVE name, key — a missing dictionary only warns
// ("Dictionary not defined in DDEL: "); a missing key does nothing.
void dict_delete(DictionaryTable& dicts, std::string_view name, std::string_view key);
// DCLEAR name — a missing dictionary only warns.
void dict_clear(DictionaryTable& dicts, std::string_view name);
// DKEYS name, dest$() — the keys in slot order into a text array with
// bounds 0..n-1. "Dictionary not defined in DKEYS: " and "Expected
// destination string array in DKEYS: " halt.
[[nodiscard]] bool dict_keys(DictionaryTable& dicts, ArrayTable& arrays, std::string_view name,
                             std::string_view dest);

// ---- Functions ----------------------------------------------------------

// DLEN(d): the number of keys; "Dictionary not defined in DLEN: " + name
// and 0 when missing.
double dict_len(const DictionaryTable& dicts, std::string_view name);
// DHAS(d, key), KEYEXISTS(d, key): false, without a message, for a missing
// dictionary.
bool dict_has(const DictionaryTable& dicts, std::string_view name, std::string_view key);
// The stored storage text, or nullptr when the dictionary or key is
// missing. The pointer lives until the dictionary next changes.
const std::string* dict_lookup(const DictionaryTable& dicts, std::string_view name,
                               std::string_view key);
// DGET$(d, key [, default]): the stored text, or the display text of a
// stored rational ("RAT:") or complex ("CPLX:") value; fallback when the
// dictionary or the key is missing.
std::string dict_get_text(const DictionaryTable& dicts, std::string_view name, std::string_view key,
                          std::string_view fallback = {});
// DGET(d, key [, default]): into out, the stored text read as a rational,
// a complex value or else a plain number (text_to_number, so a stored
// "true" reads as 0); the number fallback when dictionary or key is missing.
void dict_get_number(const DictionaryTable& dicts, std::string_view name, std::string_view key,
                     double fallback, Value& out);

}  // namespace tarvel
