// Evaluators of number-only trees, one per operator and operand kinds.
#include "eval/plain_numbers.h"

#include <cmath>

#include "eval/arg_rules.h"
#include "eval/evaluator.h"
#include "eval/evaluator_parts.h"
#include "eval/plain_operators.h"
#include "eval/variables.h"
#include "exec/runtime.h"
#include "types/array_table.h"

namespace tarvel {

namespace {

using plain::Operand;
using plain::operand;
using plain::operand_kind;

// A binary operator node's evaluator.
template <BinOp op, Operand left, Operand right>
struct BinaryEvaluator {
  static constexpr bool kMade = true;
  static PlainResult run(const ExprNode& n) { return plain::binary<op, left, right>(n); }
};

// NOT reads the right operand alone and always yields a boolean: NOT 5 is 0, NOT 0 is 1.
template <Operand right>
PlainResult negation(const ExprNode& n) {
  const PlainResult b = operand<right>(*n.right);
  if (b.kind == 0) return b;
  return {number_truth(b.value) ? 0.0 : 1.0, 2};
}

PlainResult literal(const ExprNode& n) { return operand<Operand::kLiteral>(n); }
PlainResult variable(const ExprNode& n) { return operand<Operand::kVariable>(n); }

// An array element, by the kinds of its subscripts.
template <Operand first, Operand second>
PlainResult element(const ExprNode& n) {
  return plain::element<first, second>(n);
}

// Expects one or two subscripts; any count other than 1 makes it read args[1].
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
    case ExprKind::BINOP:
      // NOT has no left operand; its evaluator looks at the right one only.
      if (n.bop == BinOp::NOT) {
        switch (operand_kind(*n.right)) {
          case Operand::kLiteral: return &negation<Operand::kLiteral>;
          case Operand::kVariable: return &negation<Operand::kVariable>;
          default: break;
        }
        return &negation<Operand::kTree>;
      }
      return plain::select_binary<BinaryEvaluator>(n);
    default: break;
  }
  return nullptr;
}

// The test of a number-only comparison or logical condition: its operator
// evaluated here; when an operand is no plain number, the general rules
// decide. An arithmetic condition (IF n MOD 2 THEN) is left to is_true.
template <BinOp op, Operand left, Operand right>
struct ConditionOf {
  static constexpr bool kMade = !is_arithmetic(op);
  static bool run(const ExprNode* n) {
    const PlainResult r = plain::binary<op, left, right>(*n);
    if (r.kind != 0) [[likely]] return number_truth(r.value);
    return is_true_general(n);
  }
};

bool any_condition(const ExprNode* n) { return is_true(n); }

}  // namespace

const ScriptArray* plain::refound_array(const ExprNode& n) {
  return find_array_cached(exec_state().arrays, n.name, n.call.array, n.call.array_generation);
}

size_t plain::counted_vector_position(const ScriptArray& a, double x) { return vector_position(a, to_count(x)); }

ConditionTest condition_test_for(const ExprNode* condition) {
  if (is_plain_expression(condition)) {
    if (const ConditionTest own = plain::select_binary<ConditionOf>(*condition)) return own;
  }
  return &any_condition;
}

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
