/*
 * Implements named dictionaries and the script operations on them. The table owns each dictionary
 * through a list in creation order, and a hash index maps normalized names to raw pointers into
 * that list, so both must change together. Each operation first resolves the dictionary by name,
 * then works on its store. Writes and key listing return false when the name is unknown, deletion
 * and clearing only report it, and the lookups behind DGET$ and DGET fall back without a message.
 */
#include "types/dictionary.h"

#include "base/ascii.h"
#include "base/report.h"
#include "text/number_text.h"
#include "types/array_table.h"
#include "types/value.h"

namespace tarvel {

namespace {

// Trimmed, lower-cased name in a reused buffer (no allocation per lookup).
std::string_view lookup_key(std::string_view name) {
  // Shared by every call, so the returned view holds only until the next call; a caller that keeps
  // the key must copy it.
  static std::string buffer;
  buffer.assign(trim_spaces(name));
  lower_in_place(buffer);
  return buffer;
}

}  // namespace

Dictionary* DictionaryTable::find(std::string_view name) const {
  auto it = index_.find(lookup_key(name));
  return it == index_.end() ? nullptr : it->second;
}

Dictionary& DictionaryTable::define(std::string_view name) {
  if (Dictionary* d = find(name)) {
    // Redefining empties the store but keeps the object, its first spelling and its place in the
    // order, so the index entry stays valid.
    d->store.clear();
    return *d;
  }
  // Held by unique_ptr so the dictionary's address survives growth of entries_; index_ relies on
  // that.
  auto entry = std::make_unique<Dictionary>();
  entry->name.assign(trim_spaces(name));
  Dictionary* d = entry.get();
  // The index owns a copy of the key because the buffer is reused. For " Foo " the entry's name is
  // "Foo" and the index key is "foo".
  index_.emplace(std::string(lookup_key(name)), d);
  entries_.push_back(std::move(entry));
  return *d;
}

void DictionaryTable::clear() {
  // The index goes first, so it never holds pointers to destroyed dictionaries.
  index_.clear();
  entries_.clear();
}

// DICT name
void dict_define(DictionaryTable& dicts, std::string_view name) { dicts.define(name); }

// DSET name, key, value
bool dict_set(DictionaryTable& dicts, std::string_view name, std::string_view key,
              std::string_view storage_text) {
  Dictionary* d = dicts.find(name);
  if (!d) {
    report_error("Dictionary not defined in DSET: ", name);
    return false;
  }
  d->store.set(key, storage_text);
  return true;
}

// DDEL name, key — the following probe run is set again (VarTable::remove).
void dict_delete(DictionaryTable& dicts, std::string_view name, std::string_view key) {
  Dictionary* d = dicts.find(name);
  if (!d) {
    report_error("Dictionary not defined in DDEL: ", name);
    return;
  }
  d->store.remove(key);
}

// DCLEAR name
void dict_clear(DictionaryTable& dicts, std::string_view name) {
  Dictionary* d = dicts.find(name);
  if (!d) {
    report_error("Dictionary not defined in DCLEAR: ", name);
    return;
  }
  d->store.clear();
}

// DKEYS name, dest$()
bool dict_keys(DictionaryTable& dicts, ArrayTable& arrays, std::string_view name,
               std::string_view dest) {
  Dictionary* d = dicts.find(name);
  if (!d) {
    report_error("Dictionary not defined in DKEYS: ", name);
    return false;
  }
  std::string_view array_name = trim_spaces(dest);
  // The type suffix is tested after trimming, so blanks behind the "$" do no harm, and an empty
  // name is caught before back() is called.
  if (array_name.empty() || array_name.back() != '$') {
    report_error("Expected destination string array in DKEYS: ", array_name);
    return false;
  }
  // Three keys give bounds 0..2. This comes before find_array because the destination is created
  // here.
  if (!dim_array(arrays, array_name, 1, 0, d->store.count() - 1)) return false;
  ScriptArray* a = find_array(arrays, array_name);
  size_t next = 0;
  d->store.for_each([&](std::string_view key, std::string_view) { a->texts[next++].assign(key); });
  return true;
}

// DLEN(d)
double dict_len(const DictionaryTable& dicts, std::string_view name) {
  const Dictionary* d = dicts.find(name);
  if (!d) {
    report_error("Dictionary not defined in DLEN: ", name);
    return 0;
  }
  return d->store.count();
}

// DHAS(d, key), KEYEXISTS(d, key)
bool dict_has(const DictionaryTable& dicts, std::string_view name, std::string_view key) {
  const Dictionary* d = dicts.find(name);
  return d && d->store.contains(key);
}

const std::string* dict_lookup(const DictionaryTable& dicts, std::string_view name,
                               std::string_view key) {
  const Dictionary* d = dicts.find(name);
  return d ? d->store.find(key) : nullptr;
}

namespace {

// Storage texts of rational and complex values.
bool is_rational_or_complex_text(std::string_view text) {
  return text.starts_with("RAT:") || text.starts_with("CPLX:");
}

}  // namespace

// DGET$(d, key [, default])
std::string dict_get_text(const DictionaryTable& dicts, std::string_view name, std::string_view key,
                          std::string_view fallback) {
  const std::string* stored = dict_lookup(dicts, name, key);
  // Only a missing entry yields the fallback; a stored empty text is returned as it is.
  if (!stored) return std::string(fallback);
  if (is_rational_or_complex_text(*stored)) return value_to_display_text(storage_text_to_value(*stored));
  return *stored;
}

// DGET(d, key [, default])
void dict_get_number(const DictionaryTable& dicts, std::string_view name, std::string_view key,
                     double fallback, Value& out) {
  const std::string* stored = dict_lookup(dicts, name, key);
  if (!stored) {
    // Clears whatever out held before, since callers may pass in a used Value.
    out.reset();
    set_number(out, fallback);
  } else if (is_rational_or_complex_text(*stored)) {
    storage_text_to_value(*stored, out);
  } else {
    out.reset();
    set_number(out, text_to_number(*stored));
  }
}

}  // namespace tarvel
