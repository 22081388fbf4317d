#pragma once
// The parts of the general evaluator, shared by its files and by nothing
// else:
//   evaluator.cpp        dispatch on the node kind, the recursion guard
//   named_constants.cpp  identifiers: the named constants and variables
//   operator_eval.cpp    the binary operators and NOT
//   call_eval.cpp        built-in and FUNCTION calls
//   element_reads.cpp    array elements read by subscript
//   plain_numbers.cpp    the number-only evaluator (eval/plain_numbers.h)
// The result pool is eval/result_pool.h.

#include <cstdint>
#include <string>

#include "ast/expr.h"
#include "types/value.h"

namespace tarvel {
struct ScriptArray;
}

namespace tarvel::evaluator {

// The value of node (a result slot; the number 0 for a null node), behind
// the recursion guard. Every part evaluates its operands through this.
Value& eval(const ExprNode* node);
// Whether the native stack has come down to where eval refuses to go
// deeper (never before the first evaluation has set that limit): code that
// recurses outside eval asks this.
[[nodiscard]] bool stack_nearly_full();

// ---- Identifiers ---------------------------------------------------------------

// Resolves an identifier once into its cache: a named constant (a code
// below -1) or the variable's slot; returns what it stored.
int32_t resolve_ident(const ExprNode& n);
// The variable an IDENT names, or -1 for a named constant.
int32_t ident_variable(const ExprNode& n);
Value& eval_ident(const ExprNode& n);

// ---- Operators -----------------------------------------------------------------

Value& eval_binop(const ExprNode& n);

// ---- Calls ---------------------------------------------------------------------

// Marks in call.builtin a CALL_INDEX that names no built-in.
inline constexpr int32_t NOT_A_BUILTIN = -2;
// Marks in call.proc a CALL_INDEX that names no user FUNCTION.
inline constexpr int32_t NOT_A_FUNCTION = -2;
// Looks a CALL_INDEX name up once: the built-in row in call.builtin, else the
// user FUNCTION in call.proc.
void resolve_call(const ExprNode& n);
// Whether the tree contains a user FUNCTION call (cached in the node).
bool calls_function(const ExprNode* n);
Value& call_function(const ExprNode& n, int32_t proc);
Value& eval_call(const ExprNode& n);

// ---- Element reads -------------------------------------------------------------

// Subscripts found out of range so far (read_element counts them), the
// array of the last one, and the count up to which a note has explained
// them: AND and OR compare the count around their operands.
extern uint64_t subscript_misses;
extern uint64_t misses_explained;
extern const std::string* missed_array;

// The array a CALL_INDEX names, through the node's cache.
ScriptArray* array_of(const ExprNode& n);
// Array element: one subscript per dimension, floored, inside the bounds.
Value& read_element(const ExprNode& n, const ScriptArray& a, const Value* a1, const Value* a2);

}  // namespace tarvel::evaluator
