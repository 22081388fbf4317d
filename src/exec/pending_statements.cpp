// Statements whose executors are still to come. Each family's own file
// replaces its case in exec_statement and its line here.
//
// The assignment family is declared in exec/exec_assign.h by its own file; until
// that file is linked in, weak stand-ins keep the interpreter linkable:
// plain scalar LET works, the others do nothing.
#include "eval/evaluator.h"
#include "eval/variables.h"
#include "exec/exec_assign.h"
#include "exec/exec_statement.h"

namespace tarvel {

bool exec_pending_statement(StmtNode& node) {
  (void)node;
  return false;
}

[[gnu::weak]] bool exec_let(const LetStmt& stmt) {
  var_set_value(var_slot(stmt.target), *evaluate(stmt.value.get()));
  return false;
}
[[gnu::weak]] bool exec_inc_dec(const IncDecStmt&) { return false; }
[[gnu::weak]] bool exec_substr_assign(const SubstrAssignStmt&) { return false; }
[[gnu::weak]] bool exec_swap(const SwapStmt&) { return false; }
[[gnu::weak]] bool exec_dim_as(const DimAsStmt&) { return false; }

}  // namespace tarvel
