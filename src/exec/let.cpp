// LET: plain assignment of a scalar, an element or a whole record, the
// number-only fast paths and appending to a text in place; compound forms
// go through compound_assign.cpp.
#include <optional>
#include <string>
#include <utility>

#include "base/ascii.h"
#include "base/messages.h"
#include "eval/arg_rules.h"
#include "eval/evaluator.h"
#include "eval/evaluator_parts.h"
#include "eval/operator_rules.h"
#include "eval/plain_numbers.h"
#include "eval/plain_operators.h"
#include "eval/variables.h"
#include "exec/assign_targets.h"
#include "exec/exec_assign.h"
#include "exec/run_notes.h"
#include "exec/runtime.h"
#include "parser/parse_tables.h"
#include "parser/parser.h"
#include "text/number_text.h"
#include "types/array_table.h"

namespace tarvel {

namespace {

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

// a(i [, j]) = value with number-only value and subscripts on a numeric
// array, every one of them a plain number and the element inside the
// bounds: stored directly. False when anything else holds (nothing has
// been evaluated then; the general path takes over). Kept out of line: it
// is the way out of the short paths below, which it would slow down.
[[gnu::noinline]] bool store_plain_element(const LetStmt& s, const std::string& name) {
  if (s.plain_store != 2) return false;  // value and subscripts must be number-only trees
  ScriptArray* a = target_array(s, name);
  if (!a || a->is_text || a->dims != (s.index2 ? 2 : 1)) return false;
  const PlainResult x = plain_value_of_plain(*s.value);
  const PlainResult i = plain_value_of_plain(*s.index1);
  if (x.kind == 0 || i.kind == 0) return false;
  const int64_t row = to_count(i.value);
  int64_t column = a->lb2;
  if (s.index2) {
    const PlainResult j = plain_value_of_plain(*s.index2);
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
// for anything else, which store_plain_element then takes. The value is
// evaluated before the subscript, each by the evaluator for its kind.
// one_index: the statement is known to have one subscript.
template <plain::Operand value, plain::Operand index, bool one_index = false>
[[gnu::always_inline]] inline bool store_vector_element_of(const LetStmt& s) {
  ScriptArray* a = s.array;
  if ((!one_index && s.index2) || !a || s.array_generation != exec_state().arrays.generation() || a->is_text ||
      a->dims != 1)
    return false;
  const PlainResult x = plain::operand<value>(*s.value);
  const PlainResult i = plain::operand<index>(*s.index1);
  if (x.kind == 0 || i.kind == 0) return false;
  const size_t at = plain::vector_position_of(*a, i.value);
  if (at == plain::kNoPosition) return false;
  a->numbers[at] = x.value;
  return true;
}

[[gnu::noinline]] bool store_vector_element(const LetStmt& s) {
  return store_vector_element_of<plain::Operand::kTree, plain::Operand::kTree>(s);
}

// 1 for v = x and 2 for v(i [, j]) = x, when x and the subscripts are
// number-only trees; else 0.
int8_t plain_store_form(const LetStmt& s) {
  if (s.op != AssignOp::SET || !is_plain_expression(s.value.get())) return 0;
  if (!s.index1) return 1;
  const bool plain_index = is_plain_expression(s.index1.get()) && (!s.index2 || is_plain_expression(s.index2.get()));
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

// The text of a text variable that holds its text, for appending in place;
// nullptr otherwise.
std::string* text_buffer_of(VarSlot slot) {
  StoredScalar* text = var_text_scalar(slot);
  return text ? text->text_buffer() : nullptr;
}

// Whether s is v = v + x or v = v & x (same variable, any letter case of
// the same slot) with an x that calls no user FUNCTION (cached in s).
bool is_self_append(const LetStmt& s) {
  if (s.self_append < 0) {
    const ExprNode* e = s.value.get();
    const bool form = !s.index1 && s.op == AssignOp::SET && e && e->kind == ExprKind::BINOP &&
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
  std::string* text = text_buffer_of(slot);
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
  if (s.index1 && s.op == AssignOp::SET && store_plain_element(s, name)) return false;
  if (!s.index1) {
    const std::string_view type = var_record_type(slot);
    if (!type.empty()) return assign_record(name, std::string(type), s);
    if (is_self_append(s) && var_text_scalar(slot)) return append_in_place(s, slot, name);
  }
  Value& v = *evaluate_take(s.value.get());
  if (!s.index1 && (s.op == AssignOp::APPEND || s.op == AssignOp::ADD) && !v.is_number) {
    // Appending to a text variable that holds its text: in place.
    if (std::string* text = text_buffer_of(slot)) {
      if (too_long_after_append(*text, v.text))
        return runtime_error(msg::text_too_long(assign_op_text(s.op)));
      text->append(v.text);
      return false;
    }
  }
  if (s.op != AssignOp::SET) {
    if (!s.index1) {
      const bool appends = s.op == AssignOp::APPEND || (s.op == AssignOp::ADD && var_is_text(slot));
      if (!appends) {
        if (const std::optional<bool> done = compound_exact(slot, compound_binop(s.op), v)) return *done;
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
    // A number-only value into a numeric variable: stored without a Value
    // (plain_store 1 says the value is a number-only tree).
    const PlainResult r = plain_value_of_plain(*s.value);
    if (r.kind == 1 && s.value->kind == ExprKind::IDENT) {
      // v = w: every plain number a variable holds is already its own
      // 16-digit rounding, so w's number is stored as it is.
      s.variable->value.put_rounded(r.value);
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

namespace {

// Stores the number-only value r of s into its variable v as exec_let
// stores it; a value of any other kind goes the general way. `copied`: r
// is another variable's number, which is already its own 16-digit rounding
// and is stored as it is.
template <bool copied>
[[gnu::always_inline]] inline bool store_scalar(const LetStmt& s, var_store::Variable& v, PlainResult r) {
  if (r.kind == 1) {
    if constexpr (copied) {
      v.value.put_rounded(r.value);
    } else {
      v.value.set_number(r.value);
    }
    return false;
  }
  if (r.kind == 2) {
    set_plain_in(v, r.value, true);
    return false;
  }
  return exec_let_general(s);
}

// exec_let for v = x with a number-only x whose top node is an
// arithmetic operator: the operator is evaluated here, its operands by
// their own evaluators, and the result is stored as exec_let stores it.
// (v = a < b and the like go through scalar_let.)
template <BinOp op, plain::Operand left, plain::Operand right>
struct ScalarLet {
  static constexpr bool kMade = is_arithmetic(op);
  static bool run(StmtNode& node) {
    const LetStmt& s = node.known_as<LetStmt>();
    var_store::Variable& v = *s.variable;
    if (v.writes_plain) [[likely]] return store_scalar<false>(s, v, plain::binary<op, left, right>(*s.value));
    return exec_let_general(s);
  }
};

// exec_let for v = x with any other number-only x (a literal, a variable,
// an element, NOT), read by the evaluator for its kind.
template <plain::Operand value>
bool scalar_let(StmtNode& node) {
  const LetStmt& s = node.known_as<LetStmt>();
  var_store::Variable& v = *s.variable;
  if (v.writes_plain) [[likely]] {
    return store_scalar<value == plain::Operand::kVariable>(s, v, plain::operand<value>(*s.value));
  }
  return exec_let_general(s);
}

// v = f(args) and v = x op f(args), with f a user FUNCTION, its arguments
// and x number-only trees and op an operator of the number-only evaluator
// other than AND and OR (whose note about a decided side needs the general
// walk): the form call_let takes.
bool is_call_store(const LetStmt& s) {
  if (s.op != AssignOp::SET || s.index1 || s.slot < 0 || var_is_reserved(s.slot)) return false;
  const ExprNode* e = s.value.get();
  if (!e) return false;
  const ExprNode* call = e;
  if (e->kind == ExprKind::BINOP) {
    const bool op_taken = e->bop != BinOp::NOT && e->bop != BinOp::CONCAT && e->bop != BinOp::AND &&
                          e->bop != BinOp::OR && e->chain <= MAX_RECURSIVE_CHAIN;
    if (!op_taken || !is_plain_expression(e->left.get())) return false;
    call = e->right.get();
  }
  if (!call || call->kind != ExprKind::CALL_INDEX || call->call.proc < 0 || call->call.builtin >= 0) return false;
  for (const ExprPtr& a : call->args)
    if (!is_plain_expression(a.get())) return false;
  return true;
}

// exec_let for is_call_store's form into a plain numeric variable: what
// the general walk does, without its Values where they hold plain numbers.
// x is read first and the FUNCTION called after, as the walk does; a
// result that is no plain number meets x by the general operator rules.
bool call_let(StmtNode& node) {
  const LetStmt& s = node.as<LetStmt>();
  var_store::Variable& v = *s.variable;
  // Near the end of the native stack the walk's own guard reports it.
  if (!v.writes_plain || evaluator::stack_nearly_full()) return exec_let_general(s);
  const ExprNode& e = *s.value;
  const bool binop = e.kind == ExprKind::BINOP;
  double x = 0.0;
  if (binop) {
    const PlainResult l = plain_value_of_plain(*e.left);
    if (l.kind != 1) return exec_let_general(s);  // nothing evaluated yet
    x = l.value;
  }
  const ExprNode& call = binop ? *e.right : e;
  Value& r = evaluator::call_function(call, call.call.proc);
  if (kind_flags(r) == kPlainNumberFlags) {
    const PlainResult out = binop ? number_rule(e.bop, x, r.number) : PlainResult{r.number, 1};
    if (out.kind != 0) {
      set_plain_in(v, out.value, out.kind == 2);
      return false;
    }
  }
  if (!binop) return assign_scalar(s.slot, var_name(s.slot), r);
  Value l;
  l.number = x;
  Value out;
  value_rule(e.bop, l, r, out);
  return assign_scalar(s.slot, var_name(s.slot), out);
}

// exec_let for a(i) = x with number-only x and i, each evaluated by the
// evaluator for its kind (made for one subscript only).
template <plain::Operand value, plain::Operand index>
bool element_let(StmtNode& node) {
  const LetStmt& s = node.known_as<LetStmt>();
  if (store_vector_element_of<value, index, true>(s) || store_plain_element(s, var_name(s.slot))) return false;
  return exec_let_general(s);
}

template <plain::Operand value>
StmtExecutor element_let_for(plain::Operand index) {
  switch (index) {
    case plain::Operand::kLiteral: return &element_let<value, plain::Operand::kLiteral>;
    case plain::Operand::kVariable: return &element_let<value, plain::Operand::kVariable>;
    default: break;
  }
  return &element_let<value, plain::Operand::kTree>;
}

}  // namespace

StmtExecutor let_executor_of_form(const LetStmt& s) {
  if (s.plain_store == 1) {
    if (const StmtExecutor own = plain::select_binary<ScalarLet>(*s.value)) return own;
    switch (plain::operand_kind(*s.value)) {
      case plain::Operand::kLiteral: return &scalar_let<plain::Operand::kLiteral>;
      case plain::Operand::kVariable: return &scalar_let<plain::Operand::kVariable>;
      case plain::Operand::kElement: return &scalar_let<plain::Operand::kElement>;
      default: break;
    }
    return &scalar_let<plain::Operand::kTree>;
  }
  if (s.plain_store == 2 && !s.index2) {
    const plain::Operand index = plain::operand_kind(*s.index1);
    switch (plain::operand_kind(*s.value)) {
      case plain::Operand::kLiteral: return element_let_for<plain::Operand::kLiteral>(index);
      case plain::Operand::kVariable: return element_let_for<plain::Operand::kVariable>(index);
      case plain::Operand::kElement: return element_let_for<plain::Operand::kElement>(index);
      default: break;
    }
    return element_let_for<plain::Operand::kTree>(index);
  }
  if (s.plain_store == 0 && is_call_store(s)) {
    s.variable = &var_store::var(s.slot);
    return &call_let;
  }
  return nullptr;
}

}  // namespace tarvel
