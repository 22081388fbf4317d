// MAT PRINT name [, format]: an array on the console, numbers in their
// plain form or through a PRINT USING format (matrix.h does the layout).
#include <string>

#include "eval/evaluator.h"
#include "exec/collection_statements.h"
#include "exec/runtime.h"
#include "text/print_using.h"
#include "types/matrix.h"

namespace tarvel {

// MAT PRINT m[()] [, format]: an empty or absent format prints numbers as
// number_to_text; otherwise each number goes through the format afresh.
// A missing array only warns.
bool exec_mat_print(const MatPrintStmt& s) {
  std::string format;
  if (s.format) {
    format = evaluate(s.format.get())->text;
    if (halted()) return true;
  }
  if (format.empty()) {
    mat_print(exec_state().arrays, s.matrix_name);
    return false;
  }
  mat_print(exec_state().arrays, s.matrix_name,
            [&format](double x) { return format_using_number(format, x); });
  return false;
}

}  // namespace tarvel
