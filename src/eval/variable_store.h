#pragma once
// The layout of the scalar variable store, for the reads and writes that
// run on every statement and are defined inline (variables.h includes this;
// nothing else should use it directly).

#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/number_text.h"
#include "types/value.h"
#include "types/var_table.h"

namespace tarvel {

using VarSlot = int32_t;

namespace var_store {

struct Variable {
  std::string name;   // trimmed, as written
  std::string lower;  // lower-cased, the key of the declaration tables
  bool dollar = false;
  // The stored form: a text value (is_number false) holds the storage text
  // itself; a numeric value is exactly what reading its storage text gives.
  Value value = make_text("");
  // Declaration flags, brought up to date whenever a declaration of the
  // name changes (reads never need to check them for staleness).
  bool is_text = false;
  bool is_record = false;
  bool reserved = false;       // is_reserved_word(name)
  bool reads_plain = false;    // neither text nor record: may hold a plain number
  bool writes_plain = false;   // reads_plain, not reserved, not whole: a number may be stored in place
  std::string_view whole;      // "INTEGER" or "LONG" when declared so, else empty
  int32_t fold = 0;            // equal for names that differ in letter case only
};

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Store {
  std::deque<Variable> vars;  // by slot; entries never move
  std::vector<Variable*> by_slot;  // &vars[slot], indexed without the deque's arithmetic
  std::unordered_map<std::string, VarSlot, NameHash, std::equal_to<>> index;
  std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>> folds;  // lower-cased name -> fold
  std::vector<std::vector<Variable*>> fold_members;  // by fold: the variables of that lower-cased name
  VarTable record_types;  // lower-cased name -> TYPE name
  VarTable string_flags;  // lower-cased name -> "1"
  VarTable whole_types;   // lower-cased name -> "INTEGER" or "LONG" (DIM name AS INTEGER)
};

extern Store the_store;

inline Variable& var(VarSlot slot) { return *the_store.by_slot[static_cast<size_t>(slot)]; }


}  // namespace var_store

// The stored form of the variable, for the hot paths that update a plain
// number in place.
inline Value& var_stored_value(VarSlot slot) { return var_store::var(slot).value; }

// A number shared by exactly the slots whose names differ in letter case only.
inline int32_t var_fold(VarSlot slot) { return var_store::var(slot).fold; }

inline bool var_is_reserved(VarSlot slot) { return var_store::var(slot).reserved; }

inline double var_val_number(VarSlot slot) {
  const Value& s = var_store::var(slot).value;
  if (!s.is_number) return text_to_number(s.text);
  // "true", "false", "RAT:..." and "CPLX:..." have no leading number.
  if (s.is_boolean || s.is_rational || s.is_complex) return 0.0;
  return s.number;
}

inline int var_plain_number(const var_store::Variable& v, double& out) {
  if (!v.reads_plain) return 0;
  const Value& s = v.value;
  const uint32_t flags = kind_flags(s);
  if (flags == kPlainNumberFlags || flags == kBooleanFlags) {
    out = s.number;
    return flags == kPlainNumberFlags ? 1 : 2;
  }
  if (!s.is_number) {
    if (!s.text.empty()) return 0;
    out = 0.0;
    return 1;
  }
  if (s.is_complex || s.is_rational) return 0;
  out = s.number;
  return s.is_boolean ? 2 : 1;
}

inline int var_plain_number(VarSlot slot, double& out) { return var_plain_number(var_store::var(slot), out); }

// A plain number written over v: the number alone when v holds one already
// (a numeric value's text and exact parts are not read).
inline void put_plain_number(Value& v, double x) {
  if (kind_flags(v) == kPlainNumberFlags) {
    v.number = x;
  } else {
    set_number(v, x);
  }
}

inline void var_set_number(VarSlot slot, double x) { put_plain_number(var_store::var(slot).value, round_to_16_digits(x)); }

// var_set_plain on the variable itself.
inline void set_plain_in(var_store::Variable& v, double x, bool boolean) {
  if (boolean) return set_boolean(v.value, x != 0.0 && !std::isnan(x));
  put_plain_number(v.value, round_to_16_digits(x));
}

void save_variable_slow(VarSlot slot, SavedVariable& saved);
void restore_variable_slow(SavedVariable& saved);

// Saves the variable's current value into an existing record (its text
// buffer is reused); a plain number is kept as the number alone.
inline void save_variable_into(VarSlot slot, SavedVariable& saved) {
  const Value& v = var_store::var(slot).value;
  const uint32_t flags = kind_flags(v);
  if (flags == kPlainNumberFlags) {
    saved.slot = slot;
    saved.existed = true;
    put_plain_number(saved.old, v.number);
  } else if (!v.is_number && v.text.empty()) {
    saved.slot = slot;  // a variable never given a value: nothing to keep
    saved.existed = false;
  } else {
    save_variable_slow(slot, saved);
  }
}

// Puts a saved variable back: its old value when it existed, else the
// empty text (entries are never removed).
inline void restore_variable(SavedVariable& saved) {
  if (saved.slot < 0) return;
  Value& dst = var_store::var(saved.slot).value;
  if (!saved.existed) {
    dst.reset();  // back to the empty text of a variable never given a value
    dst.is_number = false;
  } else if (kind_flags(saved.old) == kPlainNumberFlags) {
    put_plain_number(dst, saved.old.number);
  } else {
    restore_variable_slow(saved);
  }
}

inline void var_set_plain(VarSlot slot, double x, bool boolean) { set_plain_in(var_store::var(slot), x, boolean); }

}  // namespace tarvel
