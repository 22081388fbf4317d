#pragma once
// The evaluators of number-only operator nodes as templates, for the
// number-only evaluator (plain_numbers.cpp) and for the statements that
// evaluate such a node in their own body instead of calling its
// evaluator (a LET's top operator: exec/let.cpp). An evaluator is made for
// the operator and the kinds of its operands; the operator's rule is
// number_rule, the one definition.

#include <cmath>
#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "ast/expr.h"
#include "eval/arg_rules.h"
#include "eval/operator_rules.h"
#include "eval/variables.h"
#include "exec/runtime.h"
#include "types/array_table.h"

namespace tarvel::plain {

// What an operand is, as far as its evaluator cares. kProduct is a
// number-only product of two variables (x * x, i * j), kScaled one of a
// literal and a variable (2 * x), kElement an element of an array by one
// variable (a(i)): the most common operands of the operators above them,
// which the evaluator of the node above computes itself instead of
// calling the operand's evaluator.
enum class Operand : uint8_t { kLiteral, kVariable, kProduct, kScaled, kElement, kTree, kNone };

inline bool is_product_of(const ExprNode& n, ExprKind left) {
  return n.kind == ExprKind::BINOP && n.bop == BinOp::MUL && n.tree.plain == 1 && n.left->kind == left &&
         n.right->kind == ExprKind::IDENT;
}

inline Operand operand_kind(const ExprNode& n) {
  if (n.kind == ExprKind::NUMBER) return Operand::kLiteral;
  if (n.kind == ExprKind::IDENT) return Operand::kVariable;
  if (is_product_of(n, ExprKind::IDENT)) return Operand::kProduct;
  if (is_product_of(n, ExprKind::NUMBER)) return Operand::kScaled;
  if (n.kind == ExprKind::CALL_INDEX && n.tree.plain == 1 && n.count() == 1 && n.args[0]->kind == ExprKind::IDENT)
    return Operand::kElement;
  return Operand::kTree;
}

// The operand kinds an evaluator family is made for, by operator: every
// kind for + - * (the arithmetic of inner loops), literals, variables and
// elements for the comparisons, literals and variables for the other
// arithmetic, and for AND, OR and XOR (whose operands are comparisons)
// none but trees. An operand of another kind is taken as a tree: its own
// evaluator gives its value. This keeps the families to the instances
// that pay for their code.
constexpr bool is_made_for(BinOp op, Operand kind) {
  switch (op) {
    case BinOp::ADD:
    case BinOp::SUB:
    case BinOp::MUL: return true;
    case BinOp::EQ:
    case BinOp::NE:
    case BinOp::LT:
    case BinOp::GT:
    case BinOp::LE:
    case BinOp::GE:
      return kind == Operand::kLiteral || kind == Operand::kVariable || kind == Operand::kElement ||
             kind == Operand::kTree;
    case BinOp::DIV:
    case BinOp::POW:
    case BinOp::IDIV:
    case BinOp::MOD: return kind == Operand::kLiteral || kind == Operand::kVariable || kind == Operand::kTree;
    default: break;
  }
  return kind == Operand::kTree;
}

template <BinOp op, Operand left, Operand right>
[[gnu::always_inline]] inline PlainResult binary(const ExprNode& n);

// The array node n names, found again after the array table changed (out
// of line: the element evaluators stay short and leaf-like).
[[gnu::noinline]] const ScriptArray* refound_array(const ExprNode& n);

template <Operand kind>
[[gnu::always_inline]] inline PlainResult operand(const ExprNode& n);

// The storage position of element i of one-dimensional array a, or
// kNoPosition when i lies outside the bounds or the storage: in_bounds and
// element_position in one unsigned comparison (an empty array's ub1 - lb1
// is -1, above every position as unsigned; its storage is empty too). The
// difference is taken in unsigned arithmetic, where any i is defined.
inline constexpr size_t kNoPosition = SIZE_MAX;
[[gnu::always_inline]] inline size_t vector_position(const ScriptArray& a, int64_t i) {
  const uint64_t at = static_cast<uint64_t>(i) - static_cast<uint64_t>(a.lb1);
  if (at <= static_cast<uint64_t>(a.ub1 - a.lb1) && at < a.numbers.size()) [[likely]] return at;
  return kNoPosition;
}

// The whole part of x when it is a whole number of 64 bits, else a value
// no whole x has (x86-64's conversion gives INT64_MIN for NaN and values
// out of range).
[[gnu::always_inline]] inline int64_t truncated(double x) {
#if defined(__x86_64__)
  return _mm_cvttsd_si64(_mm_set_sd(x));
#else
  return std::fabs(x) < 0x1p62 ? static_cast<int64_t>(x) : INT64_MIN;
#endif
}

// vector_position(a, to_count(x)), out of line: the rare subscripts
// vector_position_of leaves.
[[gnu::noinline]] size_t counted_vector_position(const ScriptArray& a, double x);

// vector_position for the subscript value x, with to_count's rule: a
// whole x inside the bounds (32-bit ones) is its own to_count, and is
// taken without the floor; any other x goes through to_count.
[[gnu::always_inline]] inline size_t vector_position_of(const ScriptArray& a, double x) {
  const int64_t t = truncated(x);
  if (static_cast<double>(t) == x) [[likely]] {
    const size_t at = vector_position(a, t);
    if (at != kNoPosition) [[likely]] return at;
  }
  return counted_vector_position(a, x);
}

// An array element: one subscript per dimension, inside the bounds. The
// subscripts' kinds are part of the evaluator, as for the operators.
template <Operand first, Operand second>
[[gnu::always_inline]] inline PlainResult element(const ExprNode& n) {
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
  const ScriptArray* arr = n.call.array_generation == exec_state().arrays.generation() ? n.call.array
                                                                                      : refound_array(n);
  if (!arr || arr->is_text || arr->dims != dims) return kNone;
  if constexpr (dims == 1) {
    const size_t at = vector_position_of(*arr, a.value);
    if (at == kNoPosition) return kNone;
    return {arr->numbers[at], 1};
  } else {
    const int64_t i = to_count(a.value);
    const int64_t j = to_count(b);
    if (!in_bounds(*arr, i, j)) return kNone;
    const size_t at = element_position(*arr, i, j);
    if (at >= arr->numbers.size()) return kNone;
    return {arr->numbers[at], 1};
  }
}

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
    if (n.left->ident.variable == n.right->ident.variable) {
      // x * x: the variable is read once, as reading it again gives the same.
      const PlainResult a = operand<Operand::kVariable>(*n.left);
      if (a.kind == 0) return a;
      return number_rule<BinOp::MUL>(a.value, a.value);
    }
    return binary<BinOp::MUL, Operand::kVariable, Operand::kVariable>(n);
  } else if constexpr (kind == Operand::kScaled) {
    return binary<BinOp::MUL, Operand::kLiteral, Operand::kVariable>(n);
  } else if constexpr (kind == Operand::kElement) {
    return element<Operand::kVariable, Operand::kNone>(n);
  } else {
    return n.tree.plain_fn(n);
  }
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
  if constexpr (!is_made_for(op, left) || !is_made_for(op, right)) {
    return nullptr;  // never asked for: select_binary takes such an operand as a tree
  } else if constexpr (F<op, left, right>::kMade) {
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
  switch (is_made_for(op, right) ? right : Operand::kTree) {
    case Operand::kLiteral: return for_operator<F, left, Operand::kLiteral>(op);
    case Operand::kVariable: return for_operator<F, left, Operand::kVariable>(op);
    case Operand::kProduct: return for_operator<F, left, Operand::kProduct>(op);
    case Operand::kScaled: return for_operator<F, left, Operand::kScaled>(op);
    case Operand::kElement: return for_operator<F, left, Operand::kElement>(op);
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
  const Operand left = operand_kind(*n.left);
  switch (is_made_for(n.bop, left) ? left : Operand::kTree) {
    case Operand::kLiteral: return detail::for_right<F, Operand::kLiteral>(n.bop, right);
    case Operand::kVariable: return detail::for_right<F, Operand::kVariable>(n.bop, right);
    case Operand::kProduct: return detail::for_right<F, Operand::kProduct>(n.bop, right);
    case Operand::kScaled: return detail::for_right<F, Operand::kScaled>(n.bop, right);
    case Operand::kElement: return detail::for_right<F, Operand::kElement>(n.bop, right);
    case Operand::kTree:
    case Operand::kNone: break;
  }
  return detail::for_right<F, Operand::kTree>(n.bop, right);
}

}  // namespace tarvel::plain
