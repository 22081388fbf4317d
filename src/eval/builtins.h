#pragma once
// The built-in function catalogue: one constexpr table of rows, each with
// its name and aliases (tested in table order, so a built-in always wins
// over a user FUNCTION or an array of the same name), its result kind, the
// fewest arguments it needs, the most it reads, and its handler.
//
// The handlers live in one file per family (builtins_text.cpp,
// builtins_math.cpp, builtins_arrays.cpp, builtins_system.cpp,
// builtins_dict.cpp, builtins_matrix.cpp, file_functions.cpp), declared in
// builtin_handlers.h; builtins.cpp holds the table and this mechanism.
//
// A handler receives a BuiltinCall. Arguments are numbered from 1, as the
// script writes them. The evaluator has already evaluated arguments 1 to 3
// (those present); later ones are evaluated only when a handler asks.
//
//   arg(i)           the Value of argument i (1-3 pre-evaluated; a later
//                    one is evaluated on every call, so read it once), or
//                    nullptr when absent
//   arg_text(i)      the text of argument i; "" for a number or when absent
//   arg_number(i)    the number of argument i; 0 for a text or when absent
//   arg_int(i)       floor of arg_number(i) as a 32-bit count (to_count)
//   arg_name()       the name rule for argument 1: the written name when the
//                    argument is an identifier, else its text
//   evaluate_arg(i)  evaluates argument i afresh (min, max, sum, avg, iif)
//   arg_node(i)      the argument's expression node, or nullptr
//
//   set_number(x), set_text(t), set_boolean(b), set_value(v) (a copy of v,
//   text included), set_rational(n, d), set_complex(re, im); `result` is
//   the Value itself.
//
// Missing-argument rule: when fewer than `min_args` arguments are given the
// handler is not called and the result keeps its default: the empty text
// for rows of kind TEXT (the result is made a text before the handler
// runs), else the number 0. Rows with their own defaults (find, empty,
// iif) use min_args 0 and decide themselves. Surplus arguments, those past
// `max_args`, are ignored without a message (and past the third are not even
// evaluated); --check warns about both kinds of count.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ast/expr.h"
#include "types/value.h"

namespace tarvel {

struct BuiltinCall {
  const ExprNode& node;                  // the CALL_INDEX node
  std::array<const Value*, 3> first{};  // arguments 1-3 as evaluated, or nullptr
  Value& result;                         // this call's result slot

  [[nodiscard]] int count() const { return node.count(); }
  [[nodiscard]] bool has(int i) const { return i >= 1 && i <= count(); }
  [[nodiscard]] const ExprNode* arg_node(int i) const;
  [[nodiscard]] const Value* arg(int i) const;
  [[nodiscard]] std::string_view arg_text(int i) const;
  [[nodiscard]] double arg_number(int i) const;
  [[nodiscard]] int32_t arg_int(int i) const;
  [[nodiscard]] std::string_view arg_name() const;
  [[nodiscard]] const Value& evaluate_arg(int i) const;

  void set_number(double x) const;
  void set_text(std::string_view text) const;
  void set_text(std::string&& text) const;
  void set_boolean(bool truth) const;
  void set_value(const Value& v) const;
  void set_rational(int64_t num, int64_t den) const;
  void set_complex(double re, double im) const;
};

using BuiltinHandler = void (*)(const BuiltinCall& call);

// Result kinds of the catalogue (N number, T text, B boolean, Q rational,
// Z complex, ANY a copy of an argument).
enum class BuiltinKind : uint8_t { NUMBER, TEXT, BOOLEAN, RATIONAL, COMPLEX, ANY };

// Most names one row answers to.
inline constexpr int MAX_BUILTIN_ALIASES = 3;

// max_args of the functions that take any number of arguments (min, max,
// sum, avg): as many as a call can have.
inline constexpr int kAnyArgs = MAX_CALL_ARGS;

struct BuiltinDef {
  std::array<std::string_view, MAX_BUILTIN_ALIASES> names;  // lower-case; unused ones empty
  BuiltinKind kind = BuiltinKind::NUMBER;
  int min_args = 0;
  int max_args = 0;  // the arguments it reads, optional ones included
  BuiltinHandler handler = nullptr;  // nullptr: not built yet, default result
};

// The catalogue row of a lower-cased call name, or -1.
[[nodiscard]] int32_t find_builtin(std::string_view lowered_name);
// Runs row `index` for the call; result must be fresh.
void run_builtin(int32_t index, const BuiltinCall& call);
// The row itself (tests, listings).
[[nodiscard]] const BuiltinDef& builtin_def(int32_t index);
[[nodiscard]] int32_t builtin_count();

// The clock texts shared by DATE$/TIME$ as names and as functions:
// month-day-year "%02d-%02d-%04d" and "%02d:%02d:%02d".
[[nodiscard]] std::string clock_date_text();
[[nodiscard]] std::string clock_time_text();

}  // namespace tarvel
