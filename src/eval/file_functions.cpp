// EOF, LOF, LOC/TELL/SEEK, FREEFILE and FILEEXISTS over the channel table.
#include "eval/file_functions.h"

#include "exec/channels.h"

namespace tarvel {

void fn_eof(const BuiltinCall& c) { c.set_boolean(c.has(1) && channel_eof(c.arg_int(1))); }

void fn_lof(const BuiltinCall& c) { c.set_number(static_cast<double>(channel_length(c.arg_int(1)))); }

void fn_loc(const BuiltinCall& c) {
  c.set_number(static_cast<double>(channel_position(c.arg_int(1))));
}

void fn_freefile(const BuiltinCall& c) { c.set_number(free_channel()); }

void fn_fileexists(const BuiltinCall& c) {
  c.set_boolean(c.has(1) && file_exists_test(c.arg_text(1)));
}

}  // namespace tarvel
