#pragma once
// The layout of the scalar variable store, for the reads and writes that
// run on every statement and are defined inline (variables.h includes this;
// nothing else should use it directly).

#include <cassert>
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

// A plain number written over v: the number alone when v holds one already
// (a numeric value's text and exact parts are not read).
inline void put_plain_number(Value& v, double x) {
  if (kind_flags(v) == kPlainNumberFlags) {
    v.number = x;
  } else {
    set_number(v, x);
  }
}

// Whether x is its own 16-digit rounding (NaN counts: it stays NaN).
inline bool is_rounded(double x) { return std::isnan(x) || round_to_16_digits(x) == x; }

// A scalar variable's stored form: a text value (is_number false) holds the
// storage text itself; a numeric value is exactly what reading its storage
// text gives: a number or both complex parts already their own 16-digit
// rounding, a rational in the normalised parts its text gives, a boolean
// as true/false. The writers below are the only way to change it; those
// that take a number the caller holds rounded check it in debug builds.
class StoredScalar {
 public:
  [[nodiscard]] const Value& value() const { return v_; }

  // A number, rounded here.
  void set_number(double x) { put_rounded(round_to_16_digits(x)); }
  // A number that is already its own rounding (read from another stored
  // scalar, or a whole number below 2^53): the number alone when this
  // holds a plain number already.
  void put_rounded(double x) {
    assert(is_rounded(x));
    put_plain_number(v_, x);
  }
  // The same when this holds a plain number (the caller has checked).
  void replace_plain_number(double x) {
    assert(kind_flags(v_) == kPlainNumberFlags && is_rounded(x));
    v_.number = x;
  }
  void set_boolean(bool b) { tarvel::set_boolean(v_, b); }
  // A numeric or boolean v in its stored form (defined in variables.cpp).
  void set_numeric(const Value& v);
  // A text as the storage text itself.
  void set_text(std::string_view text) { tarvel::set_text(v_, text); }
  // The same, taking text's buffer.
  void take_text(std::string& text) {
    v_.reset();
    v_.is_number = false;
    v_.text.swap(text);
  }
  // The empty text of a variable never given a value.
  void clear() {
    v_.reset();
    v_.is_number = false;
  }
  // A value that was a stored form before (a saved binding): put back as
  // it is.
  void restore(Value&& saved) {
    assert(!saved.is_number || saved.is_boolean || saved.is_rational ||
           (is_rounded(saved.number) && (!saved.is_complex || is_rounded(saved.imag))));
    v_ = std::move(saved);
  }
  // The text held, for appending in place; nullptr when a number is held.
  [[nodiscard]] std::string* text_buffer() { return v_.is_number ? nullptr : &v_.text; }

 private:
  Value v_ = make_text("");
};

namespace var_store {

struct Variable {
  std::string name;   // trimmed, as written
  std::string lower;  // lower-cased, the key of the declaration tables
  bool dollar = false;
  StoredScalar value;  // the stored form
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

inline StoredScalar& var_scalar(VarSlot slot) { return var_store::var(slot).value; }

inline const Value& var_stored_form(VarSlot slot) { return var_store::var(slot).value.value(); }

inline StoredScalar* var_text_scalar(VarSlot slot) {
  var_store::Variable& v = var_store::var(slot);
  if (v.is_record || !v.is_text || v.value.value().is_number) return nullptr;
  return &v.value;
}

// A number shared by exactly the slots whose names differ in letter case only.
inline int32_t var_fold(VarSlot slot) { return var_store::var(slot).fold; }

inline bool var_is_reserved(VarSlot slot) { return var_store::var(slot).reserved; }

inline bool var_reads_numbers(VarSlot slot) { return var_store::var(slot).reads_plain; }

inline double var_val(VarSlot slot) {
  const Value& s = var_store::var(slot).value.value();
  if (!s.is_number) return text_to_number(s.text);
  // "true", "false", "RAT:..." and "CPLX:..." have no leading number.
  if (s.is_boolean || s.is_rational || s.is_complex) return 0.0;
  return s.number;
}

// The number a variable holds as a number-only operand reads it: kind 1
// for a number (the empty text of a variable never given a value reads 0),
// 2 for a boolean, 0 for anything else. Inlined into every evaluator of a
// variable operand.
[[gnu::always_inline]] inline int var_plain_number(const var_store::Variable& v, double& out) {
  if (!v.reads_plain) return 0;
  const Value& s = v.value.value();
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

inline void var_set_number(VarSlot slot, double x) { var_store::var(slot).value.set_number(x); }

// var_set_plain on the variable itself.
inline void set_plain_in(var_store::Variable& v, double x, bool boolean) {
  if (boolean) return v.value.set_boolean(x != 0.0 && !std::isnan(x));
  v.value.set_number(x);
}

void save_variable_slow(VarSlot slot, SavedVariable& saved);
void restore_variable_slow(SavedVariable& saved);

// Saves the variable's current value into an existing record (its text
// buffer is reused); a plain number is kept as the number alone.
inline void save_variable_into(VarSlot slot, SavedVariable& saved) {
  const Value& v = var_store::var(slot).value.value();
  saved.slot = slot;
  if (kind_flags(v) == kPlainNumberFlags) {
    saved.existed = true;
    saved.plain = true;
    saved.number = v.number;
  } else if (!v.is_number && v.text.empty()) {
    saved.existed = false;  // a variable never given a value: nothing to keep
    saved.plain = false;
  } else {
    save_variable_slow(slot, saved);
  }
}

// Puts a saved variable back: its old value when it existed, else the
// empty text (entries are never removed).
inline void restore_variable(SavedVariable& saved) {
  if (saved.plain) return var_store::var(saved.slot).value.put_rounded(saved.number);
  if (saved.slot < 0) return;
  if (!saved.existed) return var_store::var(saved.slot).value.clear();  // the empty text of a variable never given a value
  restore_variable_slow(saved);
}

inline void var_set_plain(VarSlot slot, double x, bool boolean) { set_plain_in(var_store::var(slot), x, boolean); }

}  // namespace tarvel
