// Statements whose executors are still to come. Each family's own file
// replaces its case in exec_statement and its line here.
#include "exec/exec_statement.h"

namespace tarvel {

bool exec_pending_statement(StmtNode& node) {
  (void)node;
  return false;
}

}  // namespace tarvel
