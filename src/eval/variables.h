#pragma once
// The scalar variable store (VarValues) with the record-type table
// (VarRecordTypes) and the AS STRING flags (VarStringFlags).
//
// Every scalar variable has one storage text, under its name as written
// (trimmed, case-sensitive; a record field is "name.field"). The store keeps
// that text in a tagged form that is equivalent to it: a number is kept
// already rounded to 16 significant digits (what "%.16g" and back gives), a
// boolean as true/false, a rational as its normalised pair, a complex as its
// two rounded parts, anything else as the text itself. Texts are built only
// where a script can see them.
//
// Names are interned once into slots; a slot number stays valid for the
// whole process (CLEAR and a new run empty the values, never the slots), so
// callers may cache it (the evaluator caches it in the IDENT node).
//
// Record types and AS STRING flags are keyed by the lower-cased name.

#include <cstdint>
#include <string>
#include <string_view>

#include "types/value.h"

namespace tarvel {

using VarSlot = int32_t;
class StoredScalar;

// The slot of a variable name (blanks trimmed, letter case kept), created
// on first use. Never fails.
[[nodiscard]] VarSlot var_slot(std::string_view name);
// The name of a slot as interned (trimmed); the reference stays valid.
[[nodiscard]] const std::string& var_name(VarSlot slot);
// Slots interned so far (0 .. count - 1), for listings.
[[nodiscard]] VarSlot var_slot_count();

// ---- Text-or-number decision ---------------------------------------------

// A text variable: the name ends with "$" or was declared AS STRING.
[[nodiscard]] bool var_is_text(VarSlot slot);
// Neither a text nor a record variable (a number stored in it reads back
// as that number).
[[nodiscard]] inline bool var_reads_numbers(VarSlot slot);
[[nodiscard]] bool is_text_variable(std::string_view name);
// True when the name is a reserved word (cached per slot).
[[nodiscard]] inline bool var_is_reserved(VarSlot slot);
// record_type_of for a slot, without building the lower-cased name.
[[nodiscard]] std::string_view var_record_type(VarSlot slot);
// The TYPE name recorded for a record variable (lower-cased), or "".
[[nodiscard]] std::string_view record_type_of(std::string_view name);
// DIM name AS STRING: the flag "1" under the lower-cased name.
void set_string_flag(std::string_view name);
// DIM name AS INTEGER | LONG: type_word "INTEGER" or "LONG". The variable
// still keeps any number; the declaration is remembered for notes.
void set_whole_type(std::string_view name, std::string_view type_word);
// "INTEGER" or "LONG" for a variable declared so, else empty.
[[nodiscard]] std::string_view var_whole_type(VarSlot slot);
// DIM name AS type, or a record argument bound to a parameter.
void set_record_type(std::string_view name, std::string_view type_name);

// ---- Reading ---------------------------------------------------------------
//
// The readers, by what they return (the inline ones are in
// eval/variable_store.h, as they run on every statement):
//   read_variable          the value an expression reads
//   var_stored_form        the stored form itself (a const Value&)
//   var_storage_text       the storage text, a copy
//   var_storage_text_view  the storage text, a view
//   var_val                the number VAL reads from the storage text
//   var_plain_number       the plain number a numeric variable holds, if any
//   var_text_scalar        the stored scalar of a text variable holding text
//   var_has_text           whether the storage text is not empty
// and var_scalar, the stored scalar for writing in place.

// An identifier as an expression reads it (the named constants aside): a
// record variable gives its own name as text; a text variable its storage
// text; a numeric one storage_text_to_value of it (0 when never assigned).
// out must be fresh (Value::reset) on entry.
void read_variable(VarSlot slot, Value& out);
// The stored form (StoredScalar in eval/variable_store.h): a text value
// holds the storage text; a numeric value is what reading that text gives.
// Valid until the next write to that variable.
[[nodiscard]] inline const Value& var_stored_form(VarSlot slot);
// The storage text itself (empty when never assigned).
[[nodiscard]] std::string var_storage_text(VarSlot slot);
// The same without a copy when the variable holds a text (a number's text
// is built in scratch).
[[nodiscard]] std::string_view var_storage_text_view(VarSlot slot, std::string& scratch);
// text_to_number of the storage text (the VAL rule: "true", "RAT:..." and
// "CPLX:..." give 0). INC/DEC, SWAP and FOR read numbers this way.
[[nodiscard]] inline double var_val(VarSlot slot);
// The number a numeric variable reads as, when it is a plain number:
// returns 1 for a number, 2 for a boolean (out 1 or 0), 0 when the variable
// is a text, record, complex or rational one or holds a non-empty text
// (the caller then reads it with read_variable). Never-assigned reads 0.
[[nodiscard]] inline int var_plain_number(VarSlot slot, double& out);
// A text variable (not a record) whose stored form is its text: its stored
// scalar, whose value() is exactly what reading the variable gives and
// whose text_buffer() may be appended to in place; else nullptr.
[[nodiscard]] inline StoredScalar* var_text_scalar(VarSlot slot);
// True when the storage text is not empty (the "existed" of a binding).
[[nodiscard]] bool var_has_text(VarSlot slot);
// The stored scalar, for the writers that update it in place.
[[nodiscard]] inline StoredScalar& var_scalar(VarSlot slot);

// ---- Writing ---------------------------------------------------------------

// Stores value_to_storage_text(v): a boolean as true/false, a rational or
// complex as their storage forms, a number as number_to_text, a text as is.
void var_set_value(VarSlot slot, const Value& v);
// Same, taking the text of a text value without a copy.
void var_set_value(VarSlot slot, Value&& v);
// Stores number_to_text(x).
inline void var_set_number(VarSlot slot, double x);
// Stores a number (rounded as var_set_number) or, when boolean, the
// boolean x != 0: what var_set_value does for such a Value.
inline void var_set_plain(VarSlot slot, double x, bool boolean);
// Stores a storage text as given (it is read back by the rules above).
void var_set_text(VarSlot slot, std::string_view text);
// Gives dst the storage text of src.
void var_copy(VarSlot dst, VarSlot src);

// ---- Procedure bindings ------------------------------------------------------

// A variable's value as it was before a parameter or LOCAL binding.
struct SavedVariable {
  VarSlot slot = -1;
  bool existed = false;  // the storage text was not empty
  // The old value was a plain number, kept in `number` alone (`old` is
  // then left as it was, so a save and a restore touch no Value).
  bool plain = false;
  double number = 0.0;
  Value old;  // the stored form (exactly restorable), unless plain
};
// Saves the variable's current value. save_variable_into (into an existing
// record) and restore_variable are in eval/variable_store.h, with their
// fast paths for plain numbers.
[[nodiscard]] SavedVariable save_variable(VarSlot slot);

// ---- Lifetime ----------------------------------------------------------------

// CLEAR and the start of a run: every variable becomes empty, record types
// and AS STRING flags are dropped. Slots stay interned.
void clear_variables();

}  // namespace tarvel

// The inline definitions above.
#include "eval/variable_store.h"
