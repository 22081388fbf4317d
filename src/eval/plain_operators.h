#pragma once
// The evaluators of number-only operator nodes as templates, for the
// number-only evaluator (plain_numbers.cpp) and for the statements that
// evaluate such a node in their own body instead of calling its
// evaluator (a LET's top operator: exec/let.cpp). An evaluator is made for
// the operator and the kinds of its operands; the operator's rule is
// number_rule, the one definition.

#include "ast/expr.h"
#include "eval/operator_rules.h"
#include "eval/variables.h"

namespace tarvel::plain {

// What an operand is, as far as its evaluator cares. kProduct is a
// number-only product of two variables (x * x, i * j), kScaled one of a
// literal and a variable (2 * x): the most common operands of the
// operators above them, which the evaluator of the node above computes
// itself instead of calling the product's evaluator.
enum class Operand : uint8_t { kLiteral, kVariable, kProduct, kScaled, kTree, kNone };

inline bool is_product_of(const ExprNode& n, ExprKind left) {
  return n.kind == ExprKind::BINOP && n.bop == BinOp::MUL && n.tree.plain == 1 && n.left->kind == left &&
         n.right->kind == ExprKind::IDENT;
}

inline Operand operand_kind(const ExprNode& n) {
  if (n.kind == ExprKind::NUMBER) return Operand::kLiteral;
  if (n.kind == ExprKind::IDENT) return Operand::kVariable;
  if (is_product_of(n, ExprKind::IDENT)) return Operand::kProduct;
  if (is_product_of(n, ExprKind::NUMBER)) return Operand::kScaled;
  return Operand::kTree;
}

template <BinOp op, Operand left, Operand right>
[[gnu::always_inline]] inline PlainResult binary(const ExprNode& n);

// The value of an operand of a number-only tree (kind 0: not a plain number).
template <Operand kind>
[[gnu::always_inline]] inline PlainResult operand(const ExprNode& n) {
  if constexpr (kind == Operand::kLiteral) {
    return {n.number, 1};
  } else if constexpr (kind == Operand::kVariable) {
    double x = 0.0;
    const int k = var_plain_number(*n.ident.variable, x);
    return {x, k};
  } else if constexpr (kind == Operand::kProduct) {
    return binary<BinOp::MUL, Operand::kVariable, Operand::kVariable>(n);
  } else if constexpr (kind == Operand::kScaled) {
    return binary<BinOp::MUL, Operand::kLiteral, Operand::kVariable>(n);
  } else {
    return n.tree.plain_fn(n);
  }
}

// The arithmetic operators (a result of kind 1, or 0 from \ and MOD) and
// the comparisons and logical operators (kind 2).
constexpr bool is_arithmetic(BinOp op) {
  return op == BinOp::ADD || op == BinOp::SUB || op == BinOp::MUL || op == BinOp::DIV || op == BinOp::POW ||
         op == BinOp::IDIV || op == BinOp::MOD;
}

// Left then right, as every binary operator evaluates its operands.
template <BinOp op, Operand left, Operand right>
[[gnu::always_inline]] inline PlainResult binary(const ExprNode& n) {
  const PlainResult a = operand<left>(*n.left);
  if (a.kind == 0) return a;
  const PlainResult b = operand<right>(*n.right);
  if (b.kind == 0) return b;
  return number_rule<op>(a.value, b.value);
}

// F<op, left, right>::run for a binary operator node n of a number-only
// tree (any operator but NOT and "&", which give nullptr): the one place
// that turns a node into the template arguments. F says by kMade for
// which operators it is made (nullptr for the others), so that a family
// used for a few operators only does not add code for all of them.
template <template <BinOp, Operand, Operand> class F>
auto select_binary(const ExprNode& n) -> decltype(&F<BinOp::ADD, Operand::kTree, Operand::kTree>::run);

namespace detail {

template <template <BinOp, Operand, Operand> class F, BinOp op, Operand left, Operand right>
constexpr auto made() -> decltype(&F<BinOp::ADD, left, right>::run) {
  if constexpr (F<op, left, right>::kMade) {
    return &F<op, left, right>::run;
  } else {
    return nullptr;
  }
}

template <template <BinOp, Operand, Operand> class F, Operand left, Operand right>
auto for_operator(BinOp op) -> decltype(&F<BinOp::ADD, left, right>::run) {
  switch (op) {
    case BinOp::ADD: return made<F, BinOp::ADD, left, right>();
    case BinOp::SUB: return made<F, BinOp::SUB, left, right>();
    case BinOp::MUL: return made<F, BinOp::MUL, left, right>();
    case BinOp::DIV: return made<F, BinOp::DIV, left, right>();
    case BinOp::POW: return made<F, BinOp::POW, left, right>();
    case BinOp::IDIV: return made<F, BinOp::IDIV, left, right>();
    case BinOp::MOD: return made<F, BinOp::MOD, left, right>();
    case BinOp::LT: return made<F, BinOp::LT, left, right>();
    case BinOp::GT: return made<F, BinOp::GT, left, right>();
    case BinOp::LE: return made<F, BinOp::LE, left, right>();
    case BinOp::GE: return made<F, BinOp::GE, left, right>();
    case BinOp::EQ: return made<F, BinOp::EQ, left, right>();
    case BinOp::NE: return made<F, BinOp::NE, left, right>();
    case BinOp::AND: return made<F, BinOp::AND, left, right>();
    case BinOp::OR: return made<F, BinOp::OR, left, right>();
    case BinOp::XOR: return made<F, BinOp::XOR, left, right>();
    case BinOp::NOT:
    case BinOp::CONCAT: break;
  }
  return nullptr;
}

template <template <BinOp, Operand, Operand> class F, Operand left>
auto for_right(BinOp op, Operand right) -> decltype(&F<BinOp::ADD, left, Operand::kTree>::run) {
  switch (right) {
    case Operand::kLiteral: return for_operator<F, left, Operand::kLiteral>(op);
    case Operand::kVariable: return for_operator<F, left, Operand::kVariable>(op);
    case Operand::kProduct: return for_operator<F, left, Operand::kProduct>(op);
    case Operand::kScaled: return for_operator<F, left, Operand::kScaled>(op);
    case Operand::kTree:
    case Operand::kNone: break;
  }
  return for_operator<F, left, Operand::kTree>(op);
}

}  // namespace detail

template <template <BinOp, Operand, Operand> class F>
auto select_binary(const ExprNode& n) -> decltype(&F<BinOp::ADD, Operand::kTree, Operand::kTree>::run) {
  if (n.kind != ExprKind::BINOP || n.bop == BinOp::NOT || n.bop == BinOp::CONCAT) return nullptr;
  const Operand right = operand_kind(*n.right);
  switch (operand_kind(*n.left)) {
    case Operand::kLiteral: return detail::for_right<F, Operand::kLiteral>(n.bop, right);
    case Operand::kVariable: return detail::for_right<F, Operand::kVariable>(n.bop, right);
    case Operand::kProduct: return detail::for_right<F, Operand::kProduct>(n.bop, right);
    case Operand::kScaled: return detail::for_right<F, Operand::kScaled>(n.bop, right);
    case Operand::kTree:
    case Operand::kNone: break;
  }
  return detail::for_right<F, Operand::kTree>(n.bop, right);
}

}  // namespace tarvel::plain
