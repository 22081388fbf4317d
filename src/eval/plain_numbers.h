#pragma once
// Number-only expression trees (number literals, variables, array elements
// and every operator but "&") evaluated straight to a double, without
// result slots. Each node of such a tree keeps an evaluator made for its
// operator and the kinds of its operands, so an evaluation is one direct
// computation per operator instead of a walk through the general rules.

#include <cmath>
#include <cstdint>

#include "ast/expr.h"
#include "eval/operator_rules.h"

namespace tarvel {

// The evaluator for node n of a plain tree whose operands already have
// theirs.
PlainEvaluator plain_evaluator_for(const ExprNode& n);

// The value of a plain tree on plain numbers: 1 for a number, 2 for a
// boolean (out 1 or 0), 0 when an operand is anything else (text, boolean
// text, complex, rational, a missing array element) or a divisor of \ or
// MOD rounds to 0. A 0 leaves everything as it was, so the caller
// evaluates the tree the general way instead.
inline int plain_number(const ExprNode& n, double& out) {
  const PlainResult r = n.plain_fn(n);
  if (r.kind != 0) out = r.value;
  return r.kind;
}

}  // namespace tarvel
