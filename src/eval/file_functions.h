#pragma once
// Handlers of the file built-ins (rows of the catalogue in builtins.cpp):
// the channel queries and the file-exists test.

#include "eval/builtins.h"

namespace tarvel {

// EOF (ch): true at the end of the file and for a bad or closed channel;
// false without an argument.
void fn_eof(const BuiltinCall& c);
// LOF (ch): the file's length in bytes; 0 for a bad or closed channel.
void fn_lof(const BuiltinCall& c);
// LOC, TELL, SEEK (ch): the position of the next byte, from 1; 0 for a bad
// or closed channel.
void fn_loc(const BuiltinCall& c);
// FREEFILE: the lowest closed channel; 0 when all are open.
void fn_freefile(const BuiltinCall& c);
// FILEEXISTS (name): the trimmed name names a file that can be read.
void fn_fileexists(const BuiltinCall& c);

}  // namespace tarvel
