// Expression node construction and the operator texts.

#include "ast/expr.h"

#include <algorithm>
#include <array>

namespace tarvel {
namespace {

// The text of each BinOp, in enum order.
constexpr std::array<std::string_view, 18> BINOP_TEXTS = {
    "^", "*", "/", "\\", "mod", "+", "-", "&", "=", "<>", "<", ">", "<=", ">=", "not", "and", "xor", "or",
};
// OR is the last operator with number 17, so the table needs 18 texts. An operator added before OR
// without a longer table stops the build here.
static_assert(BINOP_TEXTS.size() == static_cast<size_t>(BinOp::OR) + 1);

}  // namespace

std::string_view binop_text(BinOp op) { return BINOP_TEXTS[static_cast<size_t>(op)]; }

// The union starts out as number; the three kinds with another payload begin their own member over
// it by placement new. Every member is trivially destructible, so the destructor has nothing to
// end in the union.
ExprNode::ExprNode(ExprKind k) : kind(k) {
  switch (k) {
    case ExprKind::IDENT: new (&ident) IdentCache(); break;
    case ExprKind::CALL_INDEX: new (&call) CallCache(); break;
    case ExprKind::RATIONAL: new (&fraction) Fraction(); break;
    case ExprKind::NUMBER:
    case ExprKind::STRING:
    case ExprKind::BINOP:
    case ExprKind::BOOLEAN:
    case ExprKind::IMAGINARY: break;  // number, 0 from its initializer
  }
}

// Each pass detaches the grandchild and puts it in the child's place, which frees the old child
// with its left already empty. For a + b + c the first pass frees the a + b node and its b, and
// leaves a. Stack use therefore does not grow with the chain; right operands are still freed by
// recursion.
ExprNode::~ExprNode() {
  while (left && left->left) {
    ExprPtr next = std::move(left->left);
    left = std::move(next);
  }
}

ExprPtr make_binop(BinOp op, ExprPtr left, ExprPtr right) {
  auto node = std::make_unique<ExprNode>(ExprKind::BINOP);
  node->bop = op;
  // Must be read before left is moved into the node. Only the left side counts: a + b gives 1 and
  // a + b + c gives 2, while a + (b + c) gives 1. At 32767 the count stays put instead of
  // wrapping.
  const int32_t below = left && left->kind == ExprKind::BINOP ? left->chain : 0;
  node->chain = static_cast<int16_t>(std::min<int32_t>(below + 1, kMaxChainCount));
  node->left = std::move(left);
  node->right = std::move(right);
  return node;
}

// Matches the exact text, so spellings outside the table such as "**" or "MOD" give null. The
// operands were taken by value and are freed in that case.
ExprPtr make_binop(std::string_view op, ExprPtr left, ExprPtr right) {
  for (size_t k = 0; k < BINOP_TEXTS.size(); ++k)
    if (BINOP_TEXTS[k] == op) return make_binop(static_cast<BinOp>(k), std::move(left), std::move(right));
  return nullptr;
}

ExprPtr make_number_node(double value) {
  auto node = std::make_unique<ExprNode>(ExprKind::NUMBER);
  node->number = value;
  return node;
}

ExprPtr make_string(std::string_view text) {
  auto node = std::make_unique<ExprNode>(ExprKind::STRING);
  node->name = text;
  return node;
}

ExprPtr make_ident(std::string_view name) {
  auto node = std::make_unique<ExprNode>(ExprKind::IDENT);
  node->name = name;
  return node;
}

}  // namespace tarvel
