#pragma once
// The statements over collections: script arrays (DIM, REDIM, ERASE, the
// list operations and SPLIT), DATA/READ/RESTORE, dictionaries and MAT
// PRINT. Each returns `jumped`: false normally, true after a halting
// runtime error (the run has been halted).

#include "ast/stmt.h"

namespace tarvel {

// array_statements.cpp
bool exec_dim(const DimStmt& s);
bool exec_redim(const RedimStmt& s);
bool exec_erase(const EraseStmt& s);
bool exec_array_op(const ArrayOpStmt& s);
bool exec_split(const SplitStmt& s);

// data_statements.cpp
bool exec_read(const ReadStmt& s);
bool exec_restore(const RestoreStmt& s);

// dict_statements.cpp
bool exec_dict_op(const DictOpStmt& s);
// CLEAR: every dictionary of the run is removed.
void clear_all_dictionaries();

// mat_print_statement.cpp
bool exec_mat_print(const MatPrintStmt& s);

}  // namespace tarvel
