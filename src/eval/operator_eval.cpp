// The binary operators and NOT in the general evaluator: operands left
// then right (no short circuit), the rules of eval/operator_rules.h on the
// two Values, and the note about a decided side of AND and OR.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/notes.h"
#include "eval/evaluator.h"
#include "eval/evaluator_parts.h"
#include "eval/operator_rules.h"
#include "eval/result_pool.h"

namespace tarvel {

namespace evaluator {

namespace {

// L op R for a BINOP other than NOT.
inline void binop_values(const ExprNode& n, Value& l, const Value& r, Value& out) { value_rule(n.bop, l, r, out); }

// The note that a subscript went out of range on a side of AND or OR
// whose result did not matter (the other side had decided it).
[[gnu::cold, gnu::noinline]] void note_decided_side(const ExprNode& n, const Value& l, const Value& r,
                                                    uint64_t before, uint64_t between) {
  const bool decides = n.bop == BinOp::OR;  // the truth that decides the result alone
  const bool left_decided = is_true_trimmed(l) == decides && subscript_misses != between;
  const bool right_decided = is_true_trimmed(r) == decides && between != before;
  if (!left_decided && !right_decided) return;
  misses_explained = subscript_misses;
  if (note_wanted(Remark::BOTH_SIDES_EVALUATED))
    report_note(Remark::BOTH_SIDES_EVALUATED, {missed_array ? std::string_view(*missed_array) : "an array"});
}

// AND, OR whose left operand gave `left` (taken over), with `before` the
// count of subscript misses before the left operand: both sides are
// evaluated, as for every operator.
Value& finish_logical(const ExprNode& n, Value& left, uint64_t before) {
  Value l = std::move(left);
  const uint64_t between = subscript_misses;
  const Value& r = eval(n.right.get());
  if (subscript_misses != before && subscript_misses != misses_explained) [[unlikely]]
    note_decided_side(n, l, r, before, between);
  Value& out = take_result_slot();
  binop_values(n, l, r, out);
  return out;
}

[[gnu::noinline]] Value& eval_logical(const ExprNode& n) {
  const uint64_t before = subscript_misses;
  return finish_logical(n, eval(n.left.get()), before);
}

// A BINOP other than NOT, AND and OR whose left operand gave `left`: the
// right operand is evaluated and the operator applied. The left result is
// moved out of its slot first, so nothing the right operand does can touch
// it.
[[gnu::always_inline]] inline Value& finish_binop(const ExprNode& n, Value& left) {
  Value l;
  if (kind_flags(left) == kPlainNumberFlags) {
    // Two plain numbers (say, two FUNCTION results) need no Value rules.
    l.number = left.number;
    const Value& r = eval(n.right.get());
    const PlainResult x = kind_flags(r) == kPlainNumberFlags ? number_rule(n.bop, l.number, r.number) : PlainResult{0.0, 0};
    Value& out = take_result_slot();
    if (x.kind == 0) {
      binop_values(n, l, r, out);
    } else {
      out.number = x.value;
      out.is_boolean = x.kind == 2;
    }
    return out;
  }
  l = std::move(left);
  const Value& r = eval(n.right.get());
  Value& out = take_result_slot();
  binop_values(n, l, r, out);
  return out;
}

// A long operator chain: the links past MAX_RECURSIVE_CHAIN from the
// bottom up, in a loop (each link's result is taken over by the next link
// at once). The links are what the recursion would do: every AND or OR
// link counts the misses from the start of the chain.
[[gnu::noinline]] Value& eval_chain(const ExprNode& n) {
  std::vector<const ExprNode*> links;
  const ExprNode* bottom = &n;
  for (; bottom->chain > MAX_RECURSIVE_CHAIN; bottom = bottom->left.get()) links.push_back(bottom);
  const uint64_t before = subscript_misses;
  Value* result = &eval(bottom);
  for (auto link = links.rbegin(); link != links.rend(); ++link) {
    const ExprNode& l = **link;
    const bool logical = l.bop == BinOp::AND || l.bop == BinOp::OR;
    result = logical ? &finish_logical(l, *result, before) : &finish_binop(l, *result);
  }
  return *result;
}

}  // namespace

// NOT looks at its right operand only; every other operator evaluates
// left then right.
[[gnu::noinline]] Value& eval_binop(const ExprNode& n) {
  if (n.bop == BinOp::NOT) {
    const bool truth = is_true_trimmed(eval(n.right.get()));
    Value& out = take_result_slot();
    set_boolean(out, !truth);
    return out;
  }
  if (n.chain > MAX_RECURSIVE_CHAIN) [[unlikely]] return eval_chain(n);
  if (n.bop == BinOp::AND || n.bop == BinOp::OR) return eval_logical(n);
  return finish_binop(n, eval(n.left.get()));
}

}  // namespace evaluator

bool is_true_trimmed(const Value& v) {
  if (v.is_number) return v.number != 0.0 && !std::isnan(v.number);
  return v.text.find_first_not_of(' ') != std::string::npos;
}

}  // namespace tarvel
