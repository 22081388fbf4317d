// The array built-ins (UBOUND, LBOUND, EMPTY, FIND) and the aggregates SUM,
// AVG, MIN and MAX. The first group names its array by the name rule; the
// aggregates take an array only as their one text argument, and otherwise
// evaluate every argument again and work on the numbers.
#include "eval/array_functions.h"
#include "eval/builtin_handlers.h"
#include "exec/runtime.h"

namespace tarvel::builtin {
namespace {

const ArrayTable& arrays() { return exec_state().arrays; }

// The array form of an aggregate: exactly one argument, and it is a text.
bool names_array(const BuiltinCall& c) { return c.count() == 1 && !c.arg(1)->is_number; }

// The number of argument i, evaluated afresh.
double fresh_number(const BuiltinCall& c, int i) { return number_of(c.evaluate_arg(i)); }

// SUM over the arguments, each evaluated again, first to last.
double argument_total(const BuiltinCall& c) {
  double total = 0;
  for (int i = 1; i <= c.count(); ++i) total += fresh_number(c, i);
  return total;
}

// MAX (greater) or MIN over the arguments, each evaluated again: the
// running value is replaced only by a strictly greater (smaller) one.
double argument_extreme(const BuiltinCall& c, bool greater) {
  if (c.count() < 1) return 0;
  double m = fresh_number(c, 1);
  for (int i = 2; i <= c.count(); ++i) {
    const double x = fresh_number(c, i);
    if (greater ? x > m : x < m) m = x;
  }
  return m;
}

}  // namespace

// UBOUND / LBOUND(array [, d]).
void ubound(const BuiltinCall& c) {
  c.set_number(array_ubound(arrays(), c.arg_name(), c.has(2) ? c.arg_int(2) : 1));
}
void lbound(const BuiltinCall& c) {
  c.set_number(array_lbound(arrays(), c.arg_name(), c.has(2) ? c.arg_int(2) : 1));
}

// SUM(x1, x2, ...) or SUM(array text).
void sum(const BuiltinCall& c) {
  c.set_number(names_array(c) ? array_sum(arrays(), c.arg_text(1)) : argument_total(c));
}

// AVG(x1, x2, ...) or AVG(array text); 0 without anything to average.
void avg(const BuiltinCall& c) {
  if (names_array(c)) {
    c.set_number(array_avg(arrays(), c.arg_text(1)));
  } else if (c.count() > 0) {
    c.set_number(argument_total(c) / c.count());
  }
}

// MAX / MIN(x1, x2, ...) or (array text).
void max(const BuiltinCall& c) {
  c.set_number(names_array(c) ? array_max(arrays(), c.arg_text(1)) : argument_extreme(c, true));
}
void min(const BuiltinCall& c) {
  c.set_number(names_array(c) ? array_min(arrays(), c.arg_text(1)) : argument_extreme(c, false));
}

// EMPTY([x]): true without an argument; for an array name, whether its first
// dimension has no elements; else whether x is the number 0 or "".
void empty(const BuiltinCall& c) {
  if (!c.has(1)) {
    c.set_boolean(true);
    return;
  }
  if (const std::optional<bool> no_elements = array_empty(arrays(), c.arg_name())) {
    c.set_boolean(*no_elements);
    return;
  }
  const Value& x = *c.arg(1);
  c.set_boolean(x.is_number ? x.number == 0 : x.text.empty());
}

// FIND(array, v): the index of the first element equal to v, or -1.
void find(const BuiltinCall& c) {
  c.set_number(-1);
  if (c.count() < 2) return;
  c.set_number(array_find(arrays(), c.arg_name(), c.arg_number(2), c.arg_text(2)));
}

}  // namespace tarvel::builtin
