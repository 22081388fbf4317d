#pragma once
// Assignment statements: LET (plain, compound, whole-record), INC/DEC,
// substring assignment, SWAP and DIM ... AS. Each returns `jumped`: false
// normally, true after a halting runtime error (the run has been halted).

#include "ast/stmt.h"

namespace tarvel {

bool exec_let(const LetStmt& stmt);
// After a LET's first run has classified its form: an executor of its own
// for a number-only store (v = x with x a binary operator, a(i) = x), or
// nullptr when exec_let serves.
StmtExecutor let_executor_of_form(const LetStmt& stmt);
bool exec_inc_dec(const IncDecStmt& stmt);
bool exec_substr_assign(const SubstrAssignStmt& stmt);
bool exec_swap(const SwapStmt& stmt);
bool exec_dim_as(const DimAsStmt& stmt);

}  // namespace tarvel
