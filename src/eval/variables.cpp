// The scalar variable store: interned names, values in their stored form,
// record types and AS STRING flags.
#include "base/ascii.h"
#include "eval/variables.h"

#include <cmath>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

#include "parser/parser.h"
#include "text/number_text.h"
#include "types/rational.h"
#include "types/var_table.h"

namespace tarvel {

namespace var_store {

// Holds a running script's scalar variables and answers reads and writes by slot number. var_slot
// turns a name into a slot, and the other slot calls reach the Variable through it. Writers bring
// numbers into the form their text would read back as, so read_variable can copy them without
// conversion. The type flags cached in each Variable follow two declaration tables, so a change to
// either table has to be followed by refresh_flags.
Store the_store;

namespace {

// Recomputes the declaration flags of v from the declaration tables.
void refresh_flags(Variable& v) {
  Store& st = the_store;
  v.is_record = st.record_types.count() > 0 && !st.record_types.get(v.lower).empty();
  v.is_text = v.dollar || (st.string_flags.count() > 0 && st.string_flags.get(v.lower) == "1");
  v.reads_plain = !v.is_record && !v.is_text;
  v.whole = {};
  if (st.whole_types.count() > 0) {
    const std::string_view type = st.whole_types.get(v.lower);
    if (type == "INTEGER") v.whole = "INTEGER";
    if (type == "LONG") v.whole = "LONG";
  }
  // A declared whole number is stored the general way, where a fraction
  // gets its note.
  v.writes_plain = v.reads_plain && !v.reserved && v.whole.empty();
}

}  // namespace

}  // namespace var_store

using namespace var_store;

namespace {

// Integers beyond this magnitude do not survive the trip through a double
// that reading a stored rational text makes.
constexpr int64_t kExactDoubleInteger = int64_t{1} << 53;

Store& store() { return the_store; }

// A 64-bit integer as it comes back from its decimal text read as a double.
int64_t through_text(int64_t n) {
  // Example: 9007199254740993 (2^53 + 1) has no exact double and comes back as 9007199254740992.
  if (n > kExactDoubleInteger || n < -kExactDoubleInteger)
    return round_half_even_to_int64(static_cast<double>(n));
  return n;
}

// A declaration of `lower` (a lower-cased name) changed: the flags of the
// variables of that name follow.
void declarations_changed(const std::string& lower) {
  Store& st = store();
  const auto it = st.folds.find(lower);
  // No spelling of this name is interned yet; var_slot reads the tables itself when one is.
  if (it == st.folds.end()) return;
  for (Variable* v : st.fold_members[static_cast<size_t>(it->second)]) refresh_flags(*v);
}

}  // namespace

// The stored form of a numeric value: what storage_text_to_value gives for
// value_to_storage_text(v), without building the text.
void StoredScalar::set_numeric(const Value& v) {
  if (v.is_boolean) {
    tarvel::set_boolean(v_, v.number != 0.0 && !std::isnan(v.number));
  } else if (v.is_rational) {
    Rational q = rational_normalized({v.num, v.den});
    if (q.num != through_text(q.num) || q.den != through_text(q.den))
      q = rational_normalized({through_text(q.num), through_text(q.den)});
    set_rational(v_, q.num, q.den);
  } else if (v.is_complex) {
    set_complex(v_, round_to_16_digits(v.number), round_to_16_digits(v.imag));
  } else {
    tarvel::set_number(v_, round_to_16_digits(v.number));
  }
}

VarSlot var_slot(std::string_view name) {
  const std::string_view t = trim_spaces(name);
  Store& st = store();
  if (auto it = st.index.find(t); it != st.index.end()) return it->second;
  const auto slot = static_cast<VarSlot>(st.vars.size());
  Variable& v = st.vars.emplace_back();
  v.name = std::string(t);
  v.lower = lower_case(t);
  v.dollar = !t.empty() && t.back() == '$';
  st.by_slot.push_back(&v);
  v.fold = st.folds.emplace(v.lower, static_cast<int32_t>(st.folds.size())).first->second;
  if (static_cast<size_t>(v.fold) == st.fold_members.size()) st.fold_members.emplace_back();
  st.fold_members[static_cast<size_t>(v.fold)].push_back(&v);
  v.reserved = is_reserved_word(v.name);
  refresh_flags(v);
  st.index.emplace(v.name, slot);
  return slot;
}

const std::string& var_name(VarSlot slot) { return var(slot).name; }

VarSlot var_slot_count() { return static_cast<VarSlot>(store().vars.size()); }


// ---- Text-or-number decision -----------------------------------------------

bool var_is_text(VarSlot slot) {
  Variable& v = var(slot);
  return v.is_text;
}


std::string_view var_record_type(VarSlot slot) {
  Variable& v = var(slot);
  return v.is_record ? store().record_types.get(v.lower) : std::string_view();
}

bool is_text_variable(std::string_view name) {
  const std::string_view t = trim_spaces(name);
  if (!t.empty() && t.back() == '$') return true;
  return store().string_flags.get(lower_case(t)) == "1";
}

std::string_view record_type_of(std::string_view name) {
  // Without records no name has a TYPE: a text argument of every call asks.
  if (store().record_types.count() == 0) return {};
  return store().record_types.get(lower_case(trim_spaces(name)));
}

void set_string_flag(std::string_view name) {
  const std::string lower = lower_case(trim_spaces(name));
  store().string_flags.set(lower, "1");
  declarations_changed(lower);
}

void set_whole_type(std::string_view name, std::string_view type_word) {
  const std::string lower = lower_case(trim_spaces(name));
  store().whole_types.set(lower, type_word);
  declarations_changed(lower);
}

std::string_view var_whole_type(VarSlot slot) { return var(slot).whole; }

void set_record_type(std::string_view name, std::string_view type_name) {
  const std::string lower = lower_case(trim_spaces(name));
  store().record_types.set(lower, type_name);
  declarations_changed(lower);
}

// ---- Reading -----------------------------------------------------------------

void read_variable(VarSlot slot, Value& out) {
  Variable& v = var(slot);
  if (v.is_record) return set_text(out, v.name);
  const Value& s = v.value.value();
  if (v.is_text) {
    if (!s.is_number) return set_text(out, s.text);
    out.is_number = false;
    out.text = value_to_storage_text(s);
    return;
  }
  if (!s.is_number) {
    if (!s.text.empty()) storage_text_to_value(s.text, out);
    return;
  }
  copy_numeric_fields(s, out);
}

std::string var_storage_text(VarSlot slot) {
  const Value& s = var(slot).value.value();
  return s.is_number ? value_to_storage_text(s) : s.text;
}

std::string_view var_storage_text_view(VarSlot slot, std::string& scratch) {
  const Value& s = var(slot).value.value();
  if (!s.is_number) return s.text;
  scratch = value_to_storage_text(s);
  return scratch;
}


bool var_has_text(VarSlot slot) {
  const Value& s = var(slot).value.value();
  return s.is_number || !s.text.empty();
}



// ---- Writing -----------------------------------------------------------------

void var_set_value(VarSlot slot, const Value& v) {
  if (kind_flags(v) == kPlainNumberFlags) return var_set_number(slot, v.number);
  StoredScalar& dst = var(slot).value;
  if (v.is_number || v.is_boolean) return dst.set_numeric(v);
  dst.set_text(v.text);
}

void var_set_value(VarSlot slot, Value&& v) {
  StoredScalar& dst = var(slot).value;
  if (v.is_number || v.is_boolean) return dst.set_numeric(v);
  dst.take_text(v.text);
}



// A text that is exactly the storage text of a number or boolean is kept in
// that form, so that reading it back needs no conversion.
void var_set_text(VarSlot slot, std::string_view text) {
  StoredScalar& dst = var(slot).value;
  if (!text.empty() && text.size() < 32) {
    const char c = text[0];
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
      const double x = text_to_number(text);
      char buf[32];
      const int n = number_to_chars(x, buf);
      if (std::string_view(buf, static_cast<size_t>(n)) == text) return dst.put_rounded(x);
    } else if (text == "true" || text == "false") {
      return dst.set_boolean(text == "true");
    }
  }
  dst.set_text(text);
}

void var_copy(VarSlot dst, VarSlot src) {
  // Only the value is copied; dst keeps its own flags, so it may read the same value differently
  // from src.
  if (dst != src) var(dst).value = var(src).value;
}

// ---- Procedure bindings ------------------------------------------------------

void save_variable_slow(VarSlot slot, SavedVariable& saved) {
  saved.slot = slot;
  saved.plain = false;
  saved.existed = var_has_text(slot);
  if (saved.existed) saved.old = var(slot).value.value();
}

SavedVariable save_variable(VarSlot slot) {
  SavedVariable saved;
  saved.slot = slot;
  saved.existed = var_has_text(slot);
  if (saved.existed) saved.old = var(slot).value.value();
  return saved;
}

void restore_variable_slow(SavedVariable& saved) {
  if (saved.slot < 0) return;
  StoredScalar& dst = var(saved.slot).value;
  if (saved.existed) {
    dst.restore(std::move(saved.old));
  } else {
    dst.set_text("");
  }
}

// ---- Lifetime ----------------------------------------------------------------

void clear_variables() {
  Store& st = store();
  for (Variable& v : st.vars) v.value.set_text("");
  st.record_types.clear();
  st.string_flags.clear();
  st.whole_types.clear();
  for (Variable& v : st.vars) refresh_flags(v);
}

}  // namespace tarvel
