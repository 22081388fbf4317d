// Evaluators of number-only trees, one per operator and operand kinds.
#include "eval/plain_numbers.h"

#include <cmath>

#include "eval/arg_rules.h"
#include "eval/evaluator_parts.h"
#include "eval/variables.h"
#include "exec/runtime.h"
#include "types/array_table.h"

namespace tarvel {

namespace {

// What an operand is, as far as its evaluator cares.
enum class Operand : uint8_t { kLiteral, kVariable, kTree, kNone };

Operand operand_kind(const ExprNode& n) {
  if (n.kind == ExprKind::NUMBER) return Operand::kLiteral;
  if (n.kind == ExprKind::IDENT) return Operand::kVariable;
  return Operand::kTree;
}

template <Operand kind>
[[gnu::always_inline]] inline PlainResult operand(const ExprNode& n) {
  if constexpr (kind == Operand::kLiteral) {
    return {n.number, 1};
  } else if constexpr (kind == Operand::kVariable) {
    double x = 0.0;
    const int k = var_plain_number(*n.ident.variable, x);
    return {x, k};
  } else {
    return n.tree.plain_fn(n);
  }
}

// Left then right, as every binary operator evaluates its operands.
template <BinOp op, Operand left, Operand right>
PlainResult binary(const ExprNode& n) {
  const PlainResult a = operand<left>(*n.left);
  if (a.kind == 0) return a;
  const PlainResult b = operand<right>(*n.right);
  if (b.kind == 0) return b;
  return number_rule<op>(a.value, b.value);
}

template <Operand right>
PlainResult negation(const ExprNode& n) {
  const PlainResult b = operand<right>(*n.right);
  if (b.kind == 0) return b;
  return {number_truth(b.value) ? 0.0 : 1.0, 2};
}

PlainResult literal(const ExprNode& n) { return operand<Operand::kLiteral>(n); }
PlainResult variable(const ExprNode& n) { return operand<Operand::kVariable>(n); }

// An array element: one subscript per dimension, inside the bounds. The
// subscripts' kinds are part of the evaluator, as for the operators.
template <Operand first, Operand second>
PlainResult element(const ExprNode& n) {
  constexpr int dims = second == Operand::kNone ? 1 : 2;
  constexpr PlainResult kNone{0.0, 0};
  const PlainResult a = operand<first>(*n.args[0]);
  if (a.kind == 0) return kNone;
  double b = 0.0;
  if constexpr (dims == 2) {
    const PlainResult r = operand<second>(*n.args[1]);
    if (r.kind == 0) return kNone;
    b = r.value;
  }
  const ScriptArray* arr = find_array_cached(exec_state().arrays, n.name, n.call.array, n.call.array_generation);
  if (!arr || arr->is_text || arr->dims != dims) return kNone;
  const int64_t i = to_count(a.value);
  const int64_t j = dims == 2 ? to_count(b) : arr->lb2;
  if (!in_bounds(*arr, i, j)) return kNone;
  const size_t at = element_position(*arr, i, j);
  if (at >= arr->numbers.size()) return kNone;
  return {arr->numbers[at], 1};
}

template <Operand first>
PlainEvaluator element_for(const ExprNode& n) {
  if (n.count() == 1) return &element<first, Operand::kNone>;
  switch (operand_kind(*n.args[1])) {
    case Operand::kLiteral: return &element<first, Operand::kLiteral>;
    case Operand::kVariable: return &element<first, Operand::kVariable>;
    default: break;
  }
  return &element<first, Operand::kTree>;
}

template <Operand left, Operand right>
PlainEvaluator binary_for(BinOp op) {
  switch (op) {
    case BinOp::ADD: return &binary<BinOp::ADD, left, right>;
    case BinOp::SUB: return &binary<BinOp::SUB, left, right>;
    case BinOp::MUL: return &binary<BinOp::MUL, left, right>;
    case BinOp::DIV: return &binary<BinOp::DIV, left, right>;
    case BinOp::POW: return &binary<BinOp::POW, left, right>;
    case BinOp::IDIV: return &binary<BinOp::IDIV, left, right>;
    case BinOp::MOD: return &binary<BinOp::MOD, left, right>;
    case BinOp::LT: return &binary<BinOp::LT, left, right>;
    case BinOp::GT: return &binary<BinOp::GT, left, right>;
    case BinOp::LE: return &binary<BinOp::LE, left, right>;
    case BinOp::GE: return &binary<BinOp::GE, left, right>;
    case BinOp::EQ: return &binary<BinOp::EQ, left, right>;
    case BinOp::NE: return &binary<BinOp::NE, left, right>;
    case BinOp::AND: return &binary<BinOp::AND, left, right>;
    case BinOp::OR: return &binary<BinOp::OR, left, right>;
    case BinOp::XOR: return &binary<BinOp::XOR, left, right>;
    case BinOp::NOT: return &negation<right>;
    case BinOp::CONCAT: break;
  }
  return nullptr;
}

template <Operand left>
PlainEvaluator binary_for(BinOp op, Operand right) {
  switch (right) {
    case Operand::kLiteral: return binary_for<left, Operand::kLiteral>(op);
    case Operand::kVariable: return binary_for<left, Operand::kVariable>(op);
    case Operand::kTree:
    case Operand::kNone: break;
  }
  return binary_for<left, Operand::kTree>(op);
}

// The evaluator for node n of a plain tree whose operands already have
// theirs.
PlainEvaluator plain_evaluator_for(const ExprNode& n) {
  switch (n.kind) {
    case ExprKind::NUMBER: return &literal;
    case ExprKind::IDENT: return &variable;
    case ExprKind::CALL_INDEX:
      switch (operand_kind(*n.args[0])) {
        case Operand::kLiteral: return element_for<Operand::kLiteral>(n);
        case Operand::kVariable: return element_for<Operand::kVariable>(n);
        default: break;
      }
      return element_for<Operand::kTree>(n);
    case ExprKind::BINOP: {
      const Operand right = operand_kind(*n.right);
      // NOT has no left operand; its evaluator looks at the right one only.
      const Operand left = n.bop == BinOp::NOT ? Operand::kLiteral : operand_kind(*n.left);
      switch (left) {
        case Operand::kLiteral: return binary_for<Operand::kLiteral>(n.bop, right);
        case Operand::kVariable: return binary_for<Operand::kVariable>(n.bop, right);
        case Operand::kTree:
        case Operand::kNone: break;
      }
      return binary_for<Operand::kTree>(n.bop, right);
    }
    default: break;
  }
  return nullptr;
}

}  // namespace

bool classify_plain(const ExprNode& n) {
  bool ok = false;
  switch (n.kind) {
    case ExprKind::NUMBER: ok = true; break;
    case ExprKind::IDENT: ok = (n.ident.slot != -1 ? n.ident.slot : evaluator::resolve_ident(n)) >= 0; break;
    case ExprKind::CALL_INDEX:  // an array element, when the name is no function
      evaluator::resolve_call(n);
      ok = n.call.builtin < 0 && n.call.proc < 0 && (n.count() == 1 || n.count() == 2) &&
           is_plain_expression(n.args[0].get()) && (n.count() == 1 || is_plain_expression(n.args[1].get()));
      break;
    case ExprKind::BINOP:
      ok = n.bop != BinOp::CONCAT && n.chain <= MAX_RECURSIVE_CHAIN &&
           (n.bop == BinOp::NOT || is_plain_expression(n.left.get())) && is_plain_expression(n.right.get());
      break;
    default: break;
  }
  n.tree.plain = ok ? 1 : 0;
  if (ok && n.kind == ExprKind::IDENT) n.ident.variable = &var_store::var(n.ident.slot);
  if (ok) n.tree.plain_fn = plain_evaluator_for(n);
  return ok;
}

}  // namespace tarvel
