// The text built-ins: each reads its arguments by the catalogue's rules (a
// number passed as text reads "", counts are floored to 32 bits) and hands
// them to the string library.
#include <optional>

#include "base/ascii.h"
#include "eval/builtin_handlers.h"
#include "eval/string_lib.h"
#include "exec/runtime.h"
#include "text/number_text.h"

namespace tarvel::builtin {

// The count of argument i, or `absent` when the call has no argument i.
static int32_t int_or(const BuiltinCall& c, int i, int32_t absent) {
  return c.has(i) ? c.arg_int(i) : absent;
}

// LEN(s): bytes of s.
void len(const BuiltinCall& c) { c.set_number(static_cast<double>(c.arg_text(1).size())); }

// LEFT$(s, n) and RIGHT$(s, n).
void left(const BuiltinCall& c) { c.set_text(text_left(c.arg_text(1), c.arg_int(2))); }
void right(const BuiltinCall& c) { c.set_text(text_right(c.arg_text(1), c.arg_int(2))); }

// MID$(s, start [, len]): to the end without len.
void mid(const BuiltinCall& c) { c.set_text(text_mid(c.arg_text(1), c.arg_int(2), int_or(c, 3, -1))); }

// SLICE$(s, start [, end]): positions may count from the end.
void slice(const BuiltinCall& c) {
  const std::optional<int32_t> end = c.has(3) ? std::optional(c.arg_int(3)) : std::nullopt;
  c.set_text(text_slice_positions(c.arg_text(1), c.arg_int(2), end));
}

// REPLACE$(s, find, repl).
void replace(const BuiltinCall& c) {
  c.set_text(text_replace_all(c.arg_text(1), c.arg_text(2), c.arg_text(3)));
}

// WORD$ / TOKEN$(s, n [, delim]): an absent or empty delim is one blank.
void word(const BuiltinCall& c) {
  const std::string_view delim = c.arg_text(3);
  c.set_text(text_field(c.arg_text(1), c.arg_int(2), delim.empty() ? " " : delim));
}

// JOIN$(array [, sep]): the array named by the name rule.
void join(const BuiltinCall& c) {
  c.set_text(join_array(exec_state().arrays, c.arg_name(), c.arg_text(2)));
}

// FORMAT$(x, pattern): a number rounded to the pattern's decimals; a text
// comes back unchanged.
void format(const BuiltinCall& c) {
  const Value& x = *c.arg(1);
  if (x.is_number) {
    c.set_text(format_fixed(x.number, c.arg_text(2)));
  } else {
    c.set_text(x.text);
  }
}

// INSTR(s, pat) or INSTR(start, s, pat).
void instr(const BuiltinCall& c) {
  const int32_t at = c.count() >= 3 ? text_instr_from(c.arg_int(1), c.arg_text(2), c.arg_text(3))
                                    : text_instr(c.arg_text(1), c.arg_text(2));
  c.set_number(at);
}

// RINSTR / INSTRREV(s, pat [, start]).
void rinstr(const BuiltinCall& c) {
  c.set_number(text_find_last(c.arg_text(1), c.arg_text(2), int_or(c, 3, 0)));
}

void ucase(const BuiltinCall& c) { c.set_text(upper_case(c.arg_text(1))); }
void lcase(const BuiltinCall& c) { c.set_text(lower_case(c.arg_text(1))); }
void trim(const BuiltinCall& c) { c.set_text(text_trim(c.arg_text(1))); }
void ltrim(const BuiltinCall& c) { c.set_text(text_ltrim(c.arg_text(1))); }
void rtrim(const BuiltinCall& c) { c.set_text(text_rtrim(c.arg_text(1))); }
void chr(const BuiltinCall& c) { c.set_text(text_chr(c.arg_int(1))); }
void asc(const BuiltinCall& c) { c.set_number(text_asc(c.arg_text(1))); }

// VAL / CNUM(x): a number as it is, a text through the number conversion.
void val(const BuiltinCall& c) {
  const Value& x = *c.arg(1);
  c.set_number(x.is_number ? x.number : text_to_number(x.text));
}

// STR$(x): the number text; a text argument reads as 0.
void str(const BuiltinCall& c) { c.set_text(text_str(c.arg_number(1))); }

// STRING$(n, code or text).
void string_repeat(const BuiltinCall& c) {
  const Value& x = *c.arg(2);
  c.set_text(x.is_number ? text_string(c.arg_int(1), x.number)
                         : text_string(c.arg_int(1), std::string_view(x.text)));
}

// SPACE$ / SPC$(n).
void space(const BuiltinCall& c) { c.set_text(text_space(c.arg_int(1))); }

// BIN$, HEX$, OCT$(x [, digits]).
void bin(const BuiltinCall& c) { c.set_text(text_bin(c.arg_number(1), int_or(c, 2, 0))); }
void hex(const BuiltinCall& c) { c.set_text(text_hex(c.arg_number(1), int_or(c, 2, 0))); }
void oct(const BuiltinCall& c) { c.set_text(text_oct(c.arg_number(1), int_or(c, 2, 0))); }

// BASE$(x, base [, width]).
void base(const BuiltinCall& c) {
  c.set_text(int_to_base(c.arg_number(1), c.arg_int(2), int_or(c, 3, 0)));
}

}  // namespace tarvel::builtin
