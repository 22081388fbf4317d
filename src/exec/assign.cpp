// Assignment statements: LET, INC/DEC, substring assignment, SWAP and
// DIM ... AS.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "base/ascii.h"
#include "base/messages.h"
#include "base/notes.h"
#include "eval/arg_rules.h"
#include "eval/evaluator.h"
#include "eval/operator_rules.h"
#include "eval/plain_numbers.h"
#include "eval/variables.h"
#include "exec/exec_assign.h"
#include "exec/run_notes.h"
#include "exec/runtime.h"
#include "parser/parse_tables.h"
#include "parser/parser.h"
#include "text/number_text.h"
#include "types/array_table.h"
#include "types/complex.h"
#include "types/rational.h"

namespace tarvel {

namespace {

// Prefix of the type names DIM ... AS gives the built-in types.
constexpr std::string_view kPrimitivePrefix = "__prim_";

int32_t floor_of(const ExprNode* e) {
  const Value* v = evaluate(e);
  return to_count(v->is_number ? v->number : 0.0);
}

// The subscripts of an element target, floored: j is index2's when the
// array has two dimensions and index2 is given (else the array's lb2).
//
// A subscript may call a FUNCTION that erases, re-creates, resizes or
// re-DIMs any array, so a statement evaluates the subscripts first and
// only then takes the array (looked up again when the array table changed
// meanwhile) and checks the bounds it has by then.
struct Subscripts {
  int32_t i = 0;
  int32_t j = 0;
  bool has_j = false;
};

// Each subscript on a result ring of its own: the value an assignment
// evaluated before them stays valid.
Subscripts read_subscripts(const ScriptArray& a, const ExprNode* index1, const ExprNode* index2) {
  Subscripts s;
  s.has_j = a.dims == 2 && index2;
  s.i = to_count(evaluate_number_apart(index1));
  if (s.has_j) s.j = to_count(evaluate_number_apart(index2));
  return s;
}

// The storage position of the subscripts in a, nullopt outside its bounds.
std::optional<size_t> position_of(const ScriptArray& a, const Subscripts& s) {
  return checked_position(a, s.i, s.has_j && a.dims == 2 ? int64_t{s.j} : int64_t{a.lb2});
}

// The length test of "+" and "&" on texts, and of += and &=.
bool too_long_after_append(const std::string& text, const std::string& tail) {
  return text.size() > kMaxTextBytes - std::min(tail.size(), kMaxTextBytes);
}

bool mismatch_in(const std::string& op, const std::string& name) {
  return runtime_error("Type mismatch in " + op + ": ", name);
}

// ---- LET -------------------------------------------------------------------------

// name = source for two instances of the same TYPE: every field is copied.
bool assign_record(const std::string& name, std::string_view type, const LetStmt& s) {
  const ExprNode* src = s.value.get();
  if (!src || src->kind != ExprKind::IDENT)
    return runtime_error("Runtime error: Expected variable of type " + std::string(type) + " in assignment");
  const std::string source(trim_spaces(src->name));
  const std::string source_type(record_type_of(source));
  if (source_type != type)
    return runtime_error("Runtime error: Type mismatch in struct assignment (" + std::string(type) +
                         " vs " + source_type + ")");
  const int32_t t = find_type(type);
  if (t < 0) return false;
  for (const TypeField& f : type_table()[t].fields)
    var_copy(var_slot(name + "." + f.field_name), var_slot(source + "." + f.field_name));
  return false;
}

// The array an element assignment names, through the statement's cache.
ScriptArray* target_array(const LetStmt& s, const std::string& name) {
  return find_array_cached(exec_state().arrays, name, s.array, s.array_generation);
}

// The operator of a compound assignment ("+=" is ADD, "\=" IDIV, ...).
BinOp compound_operator(const std::string& op) {
  switch (op[0]) {
    case '+': return BinOp::ADD;
    case '-': return BinOp::SUB;
    case '*': return BinOp::MUL;
    case '/': return BinOp::DIV;
    case '\\': return BinOp::IDIV;
    case '^': return BinOp::POW;
    default: return BinOp::CONCAT;
  }
}

// Compound operators on a complex or rational scalar (old text or V of
// that kind). Returns nullopt when neither applies.
std::optional<bool> compound_exact(VarSlot slot, BinOp op, const Value& v) {
  const Value& stored = var_stored(slot);
  const bool old_complex = stored.is_complex || (!stored.is_number && stored.text.starts_with("CPLX:"));
  const bool old_rational = stored.is_rational || (!stored.is_number && stored.text.starts_with("RAT:"));
  const bool complex = old_complex || v.is_complex;
  if (!complex && !old_rational && !v.is_rational) return std::nullopt;
  if (op != BinOp::ADD && op != BinOp::SUB && op != BinOp::MUL && op != BinOp::DIV) {
    // ^= and \= work as the operator does in an expression (x = x ^ v):
    // an exact power of a fraction, a complex power, else the plain rule
    // on the numbers.
    Value out;
    const Value old_value = storage_text_to_value(var_storage_text(slot));
    const bool done = complex ? complex_binop(op, old_value, v, out) : rational_binop(op, old_value, v, out);
    if (!done) set_number(out, compound_rule(op, old_value.number, v.number));
    var_set_text(slot, value_to_storage_text(out));
    return false;
  }
  const std::string old = var_storage_text(slot);
  std::string out;
  if (complex) {
    if (!complex_compound_assign(old, op, v, out)) out = "CPLX:0,0";
  } else if (!rational_compound_assign(old, op, v, out)) {
    out = "RAT:0/0";
  }
  var_set_text(slot, out);
  return false;
}

// Turns V into the value a compound assignment stores (old op V). Returns
// true after a halting mismatch.
bool apply_compound(const LetStmt& s, const std::string& name, Value& v) {
  const bool appends = s.op == "&=";
  const bool element = s.index1 != nullptr;
  bool text_target = false;
  Value old;
  if (element) {
    ScriptArray* a = target_array(s, name);
    if (!a) return runtime_error(msg::kArrayNotDimensioned, name);
    const Subscripts index = read_subscripts(*a, s.index1.get(), s.index2.get());
    if (halted()) return true;
    a = target_array(s, name);
    if (!a) return runtime_error(msg::kArrayNotDimensioned, name);
    const std::optional<size_t> at = position_of(*a, index);
    if (!at) return runtime_error(msg::kSubscriptOutOfRange, name);
    text_target = a->is_text;
    if (text_target) {
      set_text(old, a->texts[*at]);
    } else {
      set_number(old, a->numbers[*at]);
    }
  } else {
    const VarSlot slot = var_slot(name);
    text_target = var_is_text(slot);
    if (text_target) {
      set_text(old, var_storage_text(slot));
    } else {
      set_number(old, var_val_number(slot));
    }
  }
  if (appends || (s.op == "+=" && text_target)) {
    if (!text_target || v.is_number) return mismatch_in(s.op, name);
    if (too_long_after_append(old.text, v.text))
      return runtime_error(msg::text_too_long(s.op));
    old.text += v.text;
    v = std::move(old);
    return false;
  }
  if (text_target || !v.is_number) return mismatch_in(s.op, name);
  set_number(v, compound_rule(compound_operator(s.op), old.number, v.number));
  return false;
}

// The value of a number-only tree, a literal read in place.
[[gnu::always_inline]] inline PlainResult quick_plain(const ExprNode& n) {
  if (n.kind == ExprKind::NUMBER) return {n.number, 1};
  return n.plain_fn(n);
}

// a(i [, j]) = value with number-only value and subscripts on a numeric
// array, every one of them a plain number and the element inside the
// bounds: stored directly. False when anything else holds (nothing has
// been evaluated then; the general path takes over).
bool store_plain_element(const LetStmt& s, const std::string& name) {
  if (s.plain_store != 2) return false;  // value and subscripts must be number-only trees
  ScriptArray* a = target_array(s, name);
  if (!a || a->is_text || a->dims != (s.index2 ? 2 : 1)) return false;
  const PlainResult x = quick_plain(*s.value);
  const PlainResult i = quick_plain(*s.index1);
  if (x.kind == 0 || i.kind == 0) return false;
  const int64_t row = to_count(i.value);
  int64_t column = a->lb2;
  if (s.index2) {
    const PlainResult j = quick_plain(*s.index2);
    if (j.kind == 0) return false;
    column = to_count(j.value);
  }
  if (!in_bounds(*a, row, column)) return false;
  const size_t at = element_position(*a, row, column);
  if (at >= a->numbers.size()) return false;
  a->numbers[at] = x.value;
  return true;
}

// store_plain_element for the usual case, on a short path of its own
// (without it sieve runs about 8% more instructions): an element of a
// one-dimensional array found under the current array table generation. False (nothing stored)
// for anything else, which store_plain_element then takes.
[[gnu::noinline]] bool store_vector_element(const LetStmt& s) {
  ScriptArray* a = s.array;
  if (s.index2 || !a || s.array_generation != exec_state().arrays.generation() || a->is_text || a->dims != 1)
    return false;
  const PlainResult x = quick_plain(*s.value);
  const PlainResult i = quick_plain(*s.index1);
  if (x.kind == 0 || i.kind == 0) return false;
  const int64_t row = to_count(i.value);
  if (row < a->lb1 || row > a->ub1) return false;
  const auto at = static_cast<size_t>(row - a->lb1);
  if (at >= a->numbers.size()) return false;
  a->numbers[at] = x.value;
  return true;
}

// 1 for v = x and 2 for v(i [, j]) = x, when x and the subscripts are
// number-only trees; else 0.
int8_t plain_store_form(const LetStmt& s) {
  if (!s.op.empty() || !expression_is_plain(s.value.get())) return 0;
  if (!s.index1) return 1;
  const bool plain_index = expression_is_plain(s.index1.get()) && (!s.index2 || expression_is_plain(s.index2.get()));
  return plain_index ? 2 : 0;
}

// Stores V into an array element (plain assignment rules).
bool assign_element(const LetStmt& s, const std::string& name, Value& v) {
  const int32_t dims = s.index2 ? 2 : 1;
  ScriptArray* a = target_array(s, name);
  if (!a) return runtime_error(msg::kSubscriptedNotDimensioned, name);
  if (dims != a->dims) return runtime_error(msg::kWrongDimensions, name);
  const Subscripts index = read_subscripts(*a, s.index1.get(), s.index2.get());
  if (halted()) return true;
  a = target_array(s, name);
  if (!a) return runtime_error(msg::kSubscriptedNotDimensioned, name);
  if (dims != a->dims) return runtime_error(msg::kWrongDimensions, name);
  const std::optional<size_t> at = position_of(*a, index);
  if (!at) return runtime_error(msg::kSubscriptOutOfRange, name);
  if (a->is_text == v.is_number) return runtime_error("Type mismatch: ", name);
  if (a->is_text) {
    a->texts[*at].swap(v.text);
  } else {
    a->numbers[*at] = number_for_element(v, name);
  }
  return false;
}

// Whether s is v = v + x or v = v & x (same variable, any letter case of
// the same slot) with an x that calls no user FUNCTION (cached in s).
bool is_self_append(const LetStmt& s) {
  if (s.self_append < 0) {
    const ExprNode* e = s.value.get();
    const bool form = !s.index1 && s.op.empty() && e && e->kind == ExprKind::BINOP &&
                      (e->bop == BinOp::ADD || e->bop == BinOp::CONCAT) &&
                      expression_variable(e->left.get()) == s.slot && !expression_calls_function(e->right.get());
    s.self_append = form ? 1 : 0;
  }
  return s.self_append == 1;
}

// Stores V into a scalar (plain assignment rules).
bool assign_scalar(VarSlot slot, const std::string& name, Value& v) {
  if (var_is_text(slot)) {
    if (v.is_number) return runtime_error("Type mismatch: cannot assign number to string variable ", name);
  } else if (!v.is_number) {
    return runtime_error("Type mismatch: cannot assign string to numeric variable ", name);
  } else {
    check_whole_store(slot, v);
  }
  var_set_value(slot, std::move(v));
  return false;
}

// v$ = v$ + x and v$ = v$ & x on a text variable holding its text. As x
// calls no FUNCTION it cannot change v$, so x is evaluated first and, when
// it is a text, appended to v$ in place (amortised, not a copy of v$ per
// statement). Any other x gets the general operator rules.
bool append_in_place(const LetStmt& s, VarSlot slot, const std::string& name) {
  const ExprNode& e = *s.value;
  Value& r = *evaluate_take(e.right.get());
  std::string* text = var_text_buffer(slot);
  if (text && !r.is_number) {
    if (!too_long_after_append(*text, r.text)) {
      text->append(r.text);
      return false;
    }
    runtime_error(msg::text_too_long(e.bop == BinOp::CONCAT ? "'&'" : "'+'"));
    Value empty = make_text("");
    return assign_scalar(slot, name, empty);
  }
  Value l;
  read_variable(slot, l);
  Value out;
  value_rule(e.bop, l, r, out);
  return assign_scalar(slot, name, out);
}

// ---- SWAP ----------------------------------------------------------------------

// One side of a SWAP: a scalar variable or an element addressed by one index.
struct SwapSide {
  const std::string* name;
  const ExprNode* index;
  int32_t i = 0;  // the index, once evaluated
  ScriptArray* array = nullptr;
  size_t at = 0;
  VarSlot slot = -1;
};

// An element side must name an existing array of the side's kind with
// lb1 <= i <= ub1 (the position i - lb1 also in a 2-D array). Nothing is
// evaluated here.
bool find_side(SwapSide& side, bool text) {
  side.array = find_array(exec_state().arrays, *side.name);
  if (!side.array || side.array->is_text != text || side.i < side.array->lb1 || side.i > side.array->ub1)
    return false;
  side.at = static_cast<size_t>(int64_t{side.i} - side.array->lb1);
  const size_t size = text ? side.array->texts.size() : side.array->numbers.size();
  return side.at < size;
}

// Evaluates the side's index (if any) and finds the side.
bool locate_side(SwapSide& side, bool text) {
  if (!side.index) {
    side.slot = var_slot(*side.name);
    return true;
  }
  side.i = floor_of(side.index);
  return find_side(side, text);
}

// A numeric scalar is read as the value it stores, so that a fraction, a
// complex number or a boolean reaches the other side whole (an element
// takes its number).
Value read_side(const SwapSide& side, bool text) {
  if (side.array) return text ? make_text(side.array->texts[side.at]) : make_number(side.array->numbers[side.at]);
  if (text) return make_text(var_storage_text(side.slot));
  const Value& stored = var_stored(side.slot);
  return stored.is_number ? stored : storage_text_to_value(var_storage_text(side.slot));
}

void write_side(const SwapSide& side, bool text, Value& v) {
  if (side.array) {
    if (text) {
      side.array->texts[side.at].swap(v.text);
    } else {
      side.array->numbers[side.at] = number_for_element(v, *side.name);
    }
  } else if (text) {
    var_set_text(side.slot, v.text);
  } else {
    var_set_value(side.slot, v);
  }
}

void swap_arrays(ScriptArray& a, ScriptArray& b) {
  std::swap(a.dims, b.dims);
  std::swap(a.lb1, b.lb1);
  std::swap(a.ub1, b.ub1);
  std::swap(a.lb2, b.lb2);
  std::swap(a.ub2, b.ub2);
  a.numbers.swap(b.numbers);
  a.texts.swap(b.texts);
}

}  // namespace

namespace {

// Every LET but a number-only value into a plain numeric variable.
[[gnu::noinline]] bool exec_let_general(const LetStmt& s) {
  if (s.slot < 0) s.slot = var_slot(s.target);
  const VarSlot slot = s.slot;
  if (s.plain_store < 0) {
    s.plain_store = plain_store_form(s);
    if (s.plain_store == 1) {
      s.variable = &var_store::var(slot);
      return exec_let(s);
    }
    // A reserved name takes the general path, which reports it.
    if (s.plain_store == 2 && var_is_reserved(slot)) s.plain_store = 0;
  }
  const std::string& name = var_name(slot);
  if (var_is_reserved(slot)) return runtime_error("Cannot reassign constant or keyword: ", name);
  if (s.index1 && s.op.empty() && store_plain_element(s, name)) return false;
  if (!s.index1) {
    const std::string_view type = var_record_type(slot);
    if (!type.empty()) return assign_record(name, std::string(type), s);
    if (is_self_append(s) && var_text_buffer(slot)) return append_in_place(s, slot, name);
  }
  Value& v = *evaluate_take(s.value.get());
  if (!s.index1 && (s.op == "&=" || s.op == "+=") && !v.is_number) {
    // Appending to a text variable that holds its text: in place.
    if (std::string* text = var_text_buffer(slot)) {
      if (too_long_after_append(*text, v.text))
        return runtime_error(msg::text_too_long(s.op));
      text->append(v.text);
      return false;
    }
  }
  if (!s.op.empty()) {
    if (!s.index1) {
      const bool appends = s.op == "&=" || (s.op == "+=" && var_is_text(slot));
      if (!appends) {
        if (const std::optional<bool> done = compound_exact(slot, compound_operator(s.op), v)) return *done;
      }
    }
    if (apply_compound(s, name, v)) return true;
  }
  return s.index1 ? assign_element(s, name, v) : assign_scalar(slot, name, v);
}

}  // namespace

// [LET] target[(i [, j])] (= | += | -= | *= | /= | \= | ^= | &=) value
bool exec_let(const LetStmt& s) {
  if (s.plain_store == 1 && s.variable->writes_plain) {
    // A number-only value into a numeric variable: stored without a Value.
    const PlainResult r = s.value->plain_fn(*s.value);
    if (r.kind == 1 && s.value->kind == ExprKind::IDENT) {
      // v = w: every plain number a variable holds is already its own
      // 16-digit rounding, so w's number is stored as it is.
      put_plain_number(s.variable->value, r.value);
      return false;
    }
    if (r.kind != 0) {
      set_plain_in(*s.variable, r.value, r.kind == 2);
      return false;
    }
  } else if (s.plain_store == 2 && (store_vector_element(s) || store_plain_element(s, var_name(s.slot)))) {
    return false;
  }
  return exec_let_general(s);
}

// INC v[(i [, j])] [, amount] | DEC ... | v++ | v--
bool exec_inc_dec(const IncDecStmt& s) {
  double amount = 1.0;
  if (s.amount) {
    const Value* a = evaluate(s.amount.get());
    amount = a->is_number ? a->number : 0.0;
  }
  if (s.is_dec) amount = -amount;
  const std::string name(trim_spaces(s.var_name));
  if (s.index1) {
    const ArrayTable& arrays = exec_state().arrays;
    ScriptArray* a = find_array(arrays, name);
    if (!a || a->is_text) return runtime_error(msg::kInvalidIncDecArray);
    const uint64_t generation = arrays.generation();
    const Subscripts index = read_subscripts(*a, s.index1.get(), s.index2.get());
    if (halted()) return true;
    if (arrays.generation() != generation) {
      a = find_array(arrays, name);
      if (!a || a->is_text) return runtime_error(msg::kInvalidIncDecArray);
    }
    const std::optional<size_t> at = position_of(*a, index);
    if (!at) return runtime_error("Subscript out of range in INC/DEC: ", name);
    a->numbers[*at] += amount;
    return false;
  }
  const VarSlot slot = var_slot(name);
  if (var_is_text(slot)) return runtime_error("Type mismatch in INC/DEC");
  const Value& stored = var_stored(slot);
  if (stored.is_rational || stored.is_complex ||
      (!stored.is_number && (stored.text.starts_with("RAT:") || stored.text.starts_with("CPLX:")))) {
    // A fraction or complex number stays exact, as with +=.
    Value step;
    set_number(step, amount);
    return *compound_exact(slot, BinOp::ADD, step);
  }
  var_set_number(slot, var_val_number(slot) + amount);
  return false;
}

// LEFT$(v, n) = e | MID$(v, start [, count]) = e | RIGHT$(v, n) = e: part of
// v overwritten in place; its length never changes. MID$'s count is
// evaluated last and only when a replacement can happen; v is read after
// it (a FUNCTION it calls may have changed v).
bool exec_substr_assign(const SubstrAssignStmt& s) {
  const Value* value = evaluate(s.value.get());
  const std::string r = value->is_number ? std::string() : value->text;
  const int64_t n = floor_of(s.arg1.get());
  const VarSlot slot = var_slot(s.var_name);
  const auto rlen = static_cast<int64_t>(r.size());
  int64_t count = rlen;
  if (s.which == SubstrWhich::MID) {
    std::string scratch;
    if (n < 1 || static_cast<int64_t>(var_text(slot, scratch).size()) < n || r.empty()) return false;
    if (s.arg2) {
      count = floor_of(s.arg2.get());
      if (halted() || count < 1) return false;
    }
  }
  std::string text = var_storage_text(slot);
  const auto len = static_cast<int64_t>(text.size());
  switch (s.which) {
    case SubstrWhich::LEFT:
    case SubstrWhich::RIGHT: {
      if (n < 1 || text.empty()) return false;
      const int64_t k = std::min({n, len, rlen});
      const int64_t from = s.which == SubstrWhich::LEFT ? 0 : len - k;
      text.replace(static_cast<size_t>(from), static_cast<size_t>(k), r, 0, static_cast<size_t>(k));
      break;
    }
    case SubstrWhich::MID: {
      if (len < n) return false;
      const int64_t k = std::min({count, len - (n - 1), rlen});
      text.replace(static_cast<size_t>(n - 1), static_cast<size_t>(k), r, 0, static_cast<size_t>(k));
      break;
    }
  }
  var_set_text(slot, text);
  return false;
}

// SWAP a[(i)], b[(j)]: two scalars or elements of the same kind, or two
// whole arrays.
bool exec_swap(const SwapStmt& s) {
  const bool text_a = is_text_variable(s.name_a);
  const bool text_b = is_text_variable(s.name_b);
  if (text_a != text_b) return runtime_error("Type mismatch in SWAP: ", s.name_a + ", " + s.name_b);
  ArrayTable& arrays = exec_state().arrays;
  ScriptArray* whole_a = s.index_a ? nullptr : find_array(arrays, s.name_a);
  ScriptArray* whole_b = s.index_b ? nullptr : find_array(arrays, s.name_b);
  if (whole_a || whole_b) {
    if (!whole_a || !whole_b) return runtime_error("Cannot SWAP whole array with scalar variable");
    if (whole_a != whole_b) swap_arrays(*whole_a, *whole_b);
    return false;
  }
  SwapSide a{&s.name_a, s.index_a.get()}, b{&s.name_b, s.index_b.get()};
  const bool found_a = locate_side(a, text_a);
  if (halted()) return true;
  if (!found_a) return runtime_error(msg::kSubscriptOutOfRangeInSwap, s.name_a);
  const bool found_b = locate_side(b, text_a);
  if (halted()) return true;
  if (!found_b) return runtime_error(msg::kSubscriptOutOfRangeInSwap, s.name_b);
  // b's index may have called a FUNCTION that changed a's array.
  if (a.index && expression_calls_function(b.index) && !find_side(a, text_a))
    return runtime_error(msg::kSubscriptOutOfRangeInSwap, s.name_a);
  Value va = read_side(a, text_a);
  Value vb = read_side(b, text_a);
  write_side(a, text_a, vb);
  write_side(b, text_a, va);
  return false;
}

// DIM v AS type | DIM a(l TO u) AS usertype
bool exec_dim_as(const DimAsStmt& s) {
  const std::string name(trim_spaces(s.var_name));
  if (s.type_name.starts_with(kPrimitivePrefix)) {
    const VarSlot slot = var_slot(name);
    if (s.type_name.substr(kPrimitivePrefix.size()) == "string") {
      set_string_flag(name);
      var_set_text(slot, "");
    } else {
      const std::string_view word = std::string_view(s.type_name).substr(kPrimitivePrefix.size());
      if (word == "integer" || word == "long") set_whole_type(name, word == "integer" ? "INTEGER" : "LONG");
      var_set_text(slot, "0");
    }
    return false;
  }
  const int32_t t = find_type(s.type_name);
  if (t < 0) return runtime_error("Runtime error: Unknown TYPE: ", s.type_name);
  set_record_type(name, s.type_name);
  const TypeDef& type = type_table()[t];
  if (s.is_array) {
    const int32_t lb = s.lower1 ? floor_of(s.lower1.get()) : 0;
    const int32_t ub = floor_of(s.upper1.get());
    for (const TypeField& f : type.fields)
      (void)dim_array(exec_state().arrays, name + "." + f.field_name, 1, lb, ub);
    return false;
  }
  for (const TypeField& f : type.fields) var_set_text(var_slot(name + "." + f.field_name), f.default_text);
  return false;
}

}  // namespace tarvel
