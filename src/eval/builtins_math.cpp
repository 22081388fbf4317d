// The numeric built-ins whose optional arguments change what they compute;
// the others are plain one- and two-argument rows of the catalogue.
#include "eval/builtin_handlers.h"
#include "eval/math_lib.h"

namespace tarvel::builtin {

// RND [(x)]: the next number; a negative x reseeds first.
void rnd(const BuiltinCall& c) { c.set_number(c.has(1) ? math_rnd(c.arg_number(1)) : math_rnd()); }

// ROUND(x [, n]): n decimals, halves away from zero.
void round(const BuiltinCall& c) {
  c.set_number(math_round(c.arg_number(1), c.has(2) ? c.arg_int(2) : 0));
}

// LOG / LN(x [, base]).
void log(const BuiltinCall& c) {
  c.set_number(c.has(2) ? math_log_base(c.arg_number(1), c.arg_number(2)) : math_log(c.arg_number(1)));
}

}  // namespace tarvel::builtin
