// The operators' rules on values and the whole-number helpers they share.
#include "eval/operator_rules.h"

#include <algorithm>

#include "base/messages.h"
#include "base/notes.h"
#include "eval/arg_rules.h"
#include "eval/evaluator.h"
#include "exec/runtime.h"
#include "text/number_text.h"
#include "types/complex.h"
#include "types/rational.h"

namespace tarvel {

int32_t round_to_int32_slow(double x) {
  // Below 2^52 adding and taking away 2^52 rounds to an integer, ties to
  // even, as nearbyint does (without a library call).
  constexpr double kTwoPow52 = 4503599627370496.0;
  const double r = !(std::fabs(x) < kTwoPow52) ? std::nearbyint(x)
                   : x >= 0.0                 ? (x + kTwoPow52) - kTwoPow52
                                              : (x - kTwoPow52) + kTwoPow52;
  if (r >= -2147483648.0 && r <= 2147483647.0) return static_cast<int32_t>(r);
  note_whole_operand_range(x);
  return INT32_MIN;
}

void note_whole_operand_range(double x) {
  if (note_wanted(Remark::WHOLE_DIVIDE_RANGE)) report_note(Remark::WHOLE_DIVIDE_RANGE, {number_to_text(x)});
}

void note_division_by_zero() { note(Remark::DIVIDE_BY_ZERO); }

double integer_divide(double l, double r, bool remainder) {
  return integer_divide(round_to_int32(l), round_to_int32(r), remainder);
}

void note_whole_divide_wraps() { note(Remark::WHOLE_DIVIDE_WRAPS); }

double compound_whole_divide(double old, double v) {
  const double d = std::nearbyint(v);
  if (d == 0.0) [[unlikely]] {
    if (note_wanted(Remark::WHOLE_DIVIDE_BY_ZERO)) report_note(Remark::WHOLE_DIVIDE_BY_ZERO, {"\\="});
    return 0.0;
  }
  return std::trunc(std::nearbyint(old) / d);
}

namespace {

// "+" and "&" on two texts: the left text (taken over) followed by the
// right. A result longer than kMaxTextBytes halts instead of exhausting
// memory (doubling a text in a loop gets there in thirty steps); the
// statement then completes with the empty text.
void concatenate(BinOp op, Value& l, const Value& r, Value& out) {
  out.is_number = false;
  if (l.text.size() > kMaxTextBytes - std::min(r.text.size(), kMaxTextBytes)) {
    runtime_error(msg::text_too_long(op == BinOp::CONCAT ? "'&'" : "'+'"));
    return;
  }
  out.text.swap(l.text);
  out.text += r.text;
}

// \ or MOD by a divisor that rounds to 0: a message, the result stays 0
// and the run goes on.
[[gnu::cold]] void whole_divide_by_zero(BinOp op) {
  const bool mod = op == BinOp::MOD;
  runtime_warning(mod ? "Division by zero in MOD" : "Division by zero in \\");
  if (note_wanted(Remark::WHOLE_DIVIDE_BY_ZERO)) report_note(Remark::WHOLE_DIVIDE_BY_ZERO, {mod ? "MOD" : "\\"});
}

// The rules on numbers and texts (after the rational and complex rules
// declined). What is particular to texts is decided here; everything else
// is number_rule on the numbers, a text counting as 0 and the logical
// operators seeing each operand's truth as 1 or 0.
void text_and_number_rule(BinOp op, Value& l, const Value& r, Value& out) {
  const bool numbers = l.is_number && r.is_number;
  double a = number_of(l), b = number_of(r);
  switch (op) {
    case BinOp::CONCAT:
      if (l.is_number || r.is_number) {
        runtime_error("Type mismatch: '&' operator requires string operands");
        return;
      }
      return concatenate(op, l, r, out);
    case BinOp::ADD:
      if (numbers) break;
      if (!l.is_number && !r.is_number) return concatenate(op, l, r, out);
      runtime_error("Type mismatch: cannot mix number and string with '+'");
      return;
    case BinOp::EQ:
    case BinOp::NE:
      // Anything but two numbers compares texts (a number's text is empty).
      if (!numbers) return set_boolean(out, (l.text == r.text) == (op == BinOp::EQ));
      break;
    case BinOp::AND:
    case BinOp::OR:
      a = is_true_trimmed(l) ? 1.0 : 0.0;
      b = is_true_trimmed(r) ? 1.0 : 0.0;
      break;
    case BinOp::XOR:
      a = value_is_true(l) ? 1.0 : 0.0;
      b = value_is_true(r) ? 1.0 : 0.0;
      break;
    case BinOp::NOT: return;
    default: break;
  }
  const PlainResult x = number_rule(op, a, b);
  if (x.kind == 0) [[unlikely]] return whole_divide_by_zero(op);
  set_number(out, x.value);
  out.is_boolean = x.kind == 2;
}

}  // namespace

void value_rule(BinOp op, Value& l, const Value& r, Value& out) {
  if ((l.is_rational || r.is_rational) && rational_binop(op, l, r, out)) return;
  if ((l.is_complex || r.is_complex) && complex_binop(op, l, r, out)) return;
  text_and_number_rule(op, l, r, out);
}

}  // namespace tarvel
