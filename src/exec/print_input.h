#pragma once
// PRINT and INPUT / LINE INPUT. Each returns `jumped`: false normally, true
// after a halting runtime error.

#include "parser/stmt.h"

namespace tarvel {

// PRINT [USING fmt;] items on the console, or PRINT # when the statement has
// a channel (handed to exec_print_channel).
bool exec_print(const PrintStmt& stmt);
// INPUT / LINE INPUT from the keyboard, or from a channel (handed to
// exec_input_channel).
bool exec_input(const InputStmt& stmt);

// The channel forms, provided by the file-channel code. Until it exists a
// weak default reports "Bad file number: #" + channel and halts.
bool exec_print_channel(const PrintStmt& stmt);
bool exec_input_channel(const InputStmt& stmt);

}  // namespace tarvel
