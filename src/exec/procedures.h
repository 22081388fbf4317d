#pragma once
// SUB and FUNCTION invocation. There is one variable table for the whole
// run: a parameter or LOCAL name is made local by saving the variable's
// text in the call's frame and putting it back when the call ends (shallow
// binding). Every other variable a procedure touches is its caller's.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "eval/variables.h"
#include "types/value.h"

namespace tarvel {

// One name made local by a call: the variable as it was before the call
// (its slot, whether it had a text, and the old value).
using SavedBinding = SavedVariable;

// One active invocation. Frames are reused from call to call, so `saved`
// keeps its capacity and a call allocates nothing once warmed up.
struct CallFrame {
  int32_t proc = -1;  // index in the procedure table
  int32_t result_slot = -1;  // a FUNCTION's result variable, else -1
  std::vector<SavedBinding> saved;
  int32_t saved_count = 0;
};

// call_procedure: runs SUB/FUNCTION proc_index with the arguments (copies:
// a parameter never writes back). Missing arguments give the parameter "0"
// (or "" for a name ending in "$"); extra ones are ignored. A FUNCTION's
// result is what its result variable holds when the body ends; a SUB's
// result is the number 0, as is that of a call refused at depth 255 (which
// prints the stack-overflow message and halts the run).
Value call_procedure(int32_t proc_index, std::span<const Value> args);

// The evaluator's entry for a FUNCTION call inside an expression: as
// call_procedure, writing the result into `result` (the argument values are
// the evaluator's own copies). Returns false when the call was refused.
bool call_user_function(int proc_index, std::span<Value> args, Value& result);

// The same for a call whose arguments are all plain numbers, when the
// procedure is a FUNCTION with a numeric result that takes one argument
// per parameter (worked out on doubles when the FUNCTION is closed: a body
// of RETURNs of number-only values, see procedures.cpp); returns false,
// having done nothing, for any other call (and for one the depth limit
// refuses), which then goes the general way.
bool call_number_function(int proc_index, std::span<const double> args, Value& result);

// The same for a FUNCTION whose body runs compiled (exec/compiled_body.h),
// which evaluates nothing on the evaluator's result rings and so needs no
// call level of them; false, having done nothing, for any other call (the
// first call of a FUNCTION, which decides whether it is compiled, goes
// through call_number_function).
bool call_compiled_function(int proc_index, std::span<const double> args, Value& result);

// bind_local: makes `name` local to frame `frame` (its text is saved the
// first time only) and assigns `text` to it.
void bind_local(int32_t frame, std::string_view name, std::string_view text);

// The frame of the innermost active call (call depth > 0).
CallFrame& innermost_frame();

// Drops the cached variable slots of the procedure table (a new parse
// makes new procedures).
void forget_procedure_slots();

}  // namespace tarvel
