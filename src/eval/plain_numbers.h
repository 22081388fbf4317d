#pragma once
// Number-only expression trees (number literals, variables, array elements
// and every operator but "&") evaluated straight to a double, without
// result slots. Each node of such a tree keeps an evaluator made for its
// operator and the kinds of its operands, so an evaluation is one direct
// computation per operator instead of a walk through the general rules.

#include <cassert>
#include <cmath>
#include <cstdint>

#include "ast/expr.h"
#include "ast/stmt.h"
#include "eval/operator_rules.h"

namespace tarvel {

// Decides once whether n is a number-only tree, caching the answer (and
// the evaluators of its nodes) in n; is_plain_expression's first look.
[[nodiscard]] bool classify_plain(const ExprNode& n);

// Whether node is a number-only tree: number literals, variables, elements
// of arrays whose name is no function, and operators other than "&" (a
// long operator chain is none: its evaluation would recurse down all of
// it). Such a tree evaluates without side effects and without messages.
[[nodiscard]] inline bool is_plain_expression(const ExprNode* node) {
  if (!node) return false;
  if (node->tree.plain >= 0) return node->tree.plain == 1;
  return classify_plain(*node);
}

// The one way into the number-only evaluator. The value of node when it is
// a number-only tree on plain numbers: kind 1 for a number, 2 for a
// boolean (value 1 or 0). Kind 0 when the tree is of any other kind, an
// operand is anything else (text, boolean text, complex, rational, a
// missing array element) or a divisor of \ or MOD rounds to 0: nothing
// was evaluated then, and the caller evaluates the tree the general way.
[[nodiscard]] inline PlainResult plain_value(const ExprNode* node) {
  if (!is_plain_expression(node)) return {0.0, 0};
  if (node->kind == ExprKind::NUMBER) return {node->number, 1};
  return node->tree.plain_fn(*node);
}

// The same way in, for a node the caller has found number-only already and
// keeps that answer (a LET whose form is classified once): the question is
// not asked again on every run of the statement.
[[nodiscard]] inline PlainResult plain_value_of_plain(const ExprNode& node) {
  assert(node.tree.plain == 1);
  if (node.kind == ExprKind::NUMBER) return {node.number, 1};
  return node.tree.plain_fn(node);
}

// The function that tests condition (a number-only comparison or logical
// operator gets one made for its operator and operand kinds); what it
// gives is is_true(condition).
[[nodiscard]] ConditionTest condition_test_for(const ExprNode* condition);

// is_true(condition) through the test kept in `test`, chosen on the first
// call.
[[nodiscard]] inline bool test_condition(const ExprNode* condition, ConditionTest& test) {
  if (!test) [[unlikely]] test = condition_test_for(condition);
  return test(condition);
}

}  // namespace tarvel
