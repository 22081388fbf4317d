#pragma once
// The handlers the built-in catalogue (builtins.cpp) points at, one group
// per family file. Each reads its arguments through the BuiltinCall helpers
// and sets the call's result; the catalogue row has already checked the
// fewest arguments the function needs.

#include <string>
#include <string_view>

#include "eval/builtins.h"

namespace tarvel::builtin {

// ---- Text (builtins_text.cpp) ---------------------------------------------
void len(const BuiltinCall& c);
void left(const BuiltinCall& c);
void right(const BuiltinCall& c);
void mid(const BuiltinCall& c);
void slice(const BuiltinCall& c);
void replace(const BuiltinCall& c);
void word(const BuiltinCall& c);
void join(const BuiltinCall& c);
void format(const BuiltinCall& c);
void instr(const BuiltinCall& c);
void rinstr(const BuiltinCall& c);
void ucase(const BuiltinCall& c);
void lcase(const BuiltinCall& c);
void trim(const BuiltinCall& c);
void ltrim(const BuiltinCall& c);
void rtrim(const BuiltinCall& c);
void chr(const BuiltinCall& c);
void asc(const BuiltinCall& c);
void val(const BuiltinCall& c);
void str(const BuiltinCall& c);
void string_repeat(const BuiltinCall& c);
void space(const BuiltinCall& c);
void bin(const BuiltinCall& c);
void hex(const BuiltinCall& c);
void oct(const BuiltinCall& c);
void base(const BuiltinCall& c);

// ---- Mathematics with optional arguments (builtins_math.cpp) --------------
void rnd(const BuiltinCall& c);
void round(const BuiltinCall& c);
void log(const BuiltinCall& c);

// ---- Arrays and aggregates (builtins_arrays.cpp) --------------------------
void ubound(const BuiltinCall& c);
void lbound(const BuiltinCall& c);
void min(const BuiltinCall& c);
void max(const BuiltinCall& c);
void sum(const BuiltinCall& c);
void avg(const BuiltinCall& c);
void empty(const BuiltinCall& c);
void find(const BuiltinCall& c);

// ---- Conditional, keyboard, clock (builtins_system.cpp) -------------------
void iif(const BuiltinCall& c);
void inkey(const BuiltinCall& c);
void date_text(const BuiltinCall& c);
void time_text(const BuiltinCall& c);
void timer(const BuiltinCall& c);

// The INKEY$ name of a key as the keyboard delivers it: extended keys
// ("\0" or "\xFF" and a scan code) by name, Escape, Enter, Backspace and
// Tab by name, anything else unchanged.
[[nodiscard]] std::string inkey_key_name(std::string_view key);

// ---- Dictionaries (builtins_dict.cpp) --------------------------------------
void dlen(const BuiltinCall& c);
void dhas(const BuiltinCall& c);
void dget_text(const BuiltinCall& c);
void dget(const BuiltinCall& c);

// ---- Matrices (builtins_matrix.cpp) ----------------------------------------
void mxdim(const BuiltinCall& c);
void mxones(const BuiltinCall& c);
void mxid(const BuiltinCall& c);
void mxrnd(const BuiltinCall& c);
void mxtrans(const BuiltinCall& c);
void mxprod(const BuiltinCall& c);
void mxtrace(const BuiltinCall& c);
void mxdet(const BuiltinCall& c);
void mxinv(const BuiltinCall& c);
void mxrows(const BuiltinCall& c);
void mxcols(const BuiltinCall& c);
void mxorder(const BuiltinCall& c);
void mxisum(const BuiltinCall& c);
void mxiprod(const BuiltinCall& c);
void mxadd(const BuiltinCall& c);
void mxsub(const BuiltinCall& c);
void mxscale(const BuiltinCall& c);
void mxnorm(const BuiltinCall& c);
void mxdiag(const BuiltinCall& c);
void mxsolve(const BuiltinCall& c);
void mxcopy(const BuiltinCall& c);
void mxequal(const BuiltinCall& c);
void mxdot(const BuiltinCall& c);
void mxcross(const BuiltinCall& c);
void mxrow(const BuiltinCall& c);
void mxcol(const BuiltinCall& c);
void mxhadamard(const BuiltinCall& c);
void mxdivel(const BuiltinCall& c);
void mxpowel(const BuiltinCall& c);
void mxmin(const BuiltinCall& c);
void mxmax(const BuiltinCall& c);
void mxmean(const BuiltinCall& c);
void mxrank(const BuiltinCall& c);
void mxlu(const BuiltinCall& c);
void mxqr(const BuiltinCall& c);

}  // namespace tarvel::builtin
