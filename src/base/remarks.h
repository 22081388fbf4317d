#pragma once
// Warnings and notes: what a learner is told on standard error about a
// trap that gives no message of its own, or a message that points at the
// wrong cause. Warnings are found before the run (the checks of check.h),
// notes while it runs. Every text is in the catalogue of remarks.cpp, and
// write_remark is the one way to standard error:
//   FILE:LINE: warning: TEXT      FILE:LINE: note: TEXT
// Standard output never sees a remark.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tarvel {

enum class RemarkKind : uint8_t { WARNING, NOTE };

// One entry of the catalogue each.
enum class Remark : uint8_t {
  HIDDEN_BY_BUILTIN,
  CASE_TWINS,
  SHARED_VARIABLE,
  FOR_RUNS_ONCE,
  // Notes, found while running (base/notes.h).
  DIVIDE_BY_ZERO,        // x / 0, x /= 0
  WHOLE_DIVIDE_BY_ZERO,  // x \ 0, x MOD 0, x \= 0: {1} the operator
  WHOLE_DIVIDE_RANGE,    // an operand of \ or MOD beyond 32 bits: {1} its value
  WHOLE_DIVIDE_WRAPS,    // -2147483648 \ -1
  FRACTION_INTO_ARRAY,   // a(i) = 1/3r: {1} array, {2} fraction, {3} number stored
  COMPLEX_INTO_ARRAY,    // a(i) = 2+3i: {1} array, {2} complex number, {3} number stored
  FOR_PAST_LIMIT,        // FOR d = 2 TO SQR(2): {1} variable, {2} start, {3} limit
  FRACTION_INTO_WHOLE,   // DIM n AS INTEGER: n = 2.5: {1} variable, {2} type, {3} value
  DATA_BARE_WORD,        // DATA apple read as a variable: {1} word, {2} its value
  DATA_TEXT_INTO_NUMBER,  // DATA "Ada" read into name: {1} variable, {2} the text, {3} what it reads as
  DATA_TEXT_INTO_ARRAY,   // DATA "Ada" read into a(1): {1} array, {2} the text, {3} the fix
  BOTH_SIDES_EVALUATED,  // j >= 0 AND a(j) < 6 with j = -1: {1} array
  // More warnings, found by --check (driver/check*.cpp).
  TEXTS_ORDERED,
  TEXT_ORDERED,
  TEXT_PLUS_NUMBER,
  CHAINED_COMPARISON,
  NOT_AFTER_OPERATOR,  // 1 + NOT x: {1} the operator before NOT
  ESCAPES,
  UNCLOSED_TEXT,
  RESERVED_AS_VARIABLE,
  SUB_PARENS_BEFORE_DEFINITION,
  SUB_AS_VALUE,
  EMPTY_PARENS_IN_CALL,
  UNDEFINED_SUB,
  UNDEFINED_FUNCTION,
  UNDEFINED_LABEL,
  UNDEFINED_VARIABLE,
  BUILTIN_ARGUMENT_COUNT,
  PROC_ARGUMENT_COUNT,  // {1} SUB or FUNCTION, {2} name, {3} its parameters, {4} the arguments, {5} what follows
  RECURSION_SHARES,
  TEXT_FIELD_NAME,
  GOTO_OUT_OF_LOOP,
  USING_RESTARTS,  // {1} the format, {2} its number of fields, {3} the fix
  ARGUMENT_TWICE,      // {1} FUNCTION f or MAX, {2} the call in its arguments, {3} what shows
  ARGUMENT_RECURSION,  // {1} the FUNCTION, {2} the call of itself in its arguments
  TEXT_EQUALS_NUMBER,  // IF a$ = 5: {1} the operator, {2} "false" or "true", {3} unless ...
  NUMBER_FOR_TEXT,     // LEN(n): {1} the function, {2} the number, {3} what it gives
  FRACTION_IN_FOR,     // note: FOR x = 0 TO 1 STEP 1/10r: {1} variable, {2} the fraction, {3} its number
  BUILTIN_TOO_MANY_ARGUMENTS,  // LEN(a$, b$): {1} function, {2} what it takes, {3} arguments, {4} the rest, {5} a hint
  TEXT_STORED_AS_NUMBER,  // {1} the variable, {2} what stores a text in it, {3} what follows, {4} DIM
  INPUT_INTO_DECLARED_TEXT,  // DIM who AS STRING: INPUT who: {1} the variable, {2} the statement
  COMPLEX_IN_FOR,  // note: FOR z = 1+1i TO 3: {1} variable, {2} start/limit/step, {3} value, {4} real part, {5} the fix
  COUNT_  // the number of remarks; keep last
};

// The text of a remark, its {1}, {2}, ... replaced by the arguments.
[[nodiscard]] std::string remark_text(Remark id, std::initializer_list<std::string_view> args = {});
[[nodiscard]] RemarkKind remark_kind(Remark id);

// Writes "FILE:LINE: warning: " (or "note: ") and the text to standard
// error; without a known line, "warning: " and the text. Nothing while
// remarks are off.
void write_remark(int32_t expanded_line, Remark id, std::initializer_list<std::string_view> args = {});
// The same for a text already made by remark_text (checks gather their
// warnings and write them in line order).
void write_remark_text(int32_t expanded_line, RemarkKind kind, std::string_view text);

// --quiet: no warnings and no notes.
extern bool remarks_off;

}  // namespace tarvel
