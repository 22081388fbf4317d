// The expression parser: recursive descent over eleven precedence levels,
// loosest first:
//   or -> xor -> and -> not -> comparison -> & -> + - -> * / \ mod div
//      -> unary + - -> ^ ** -> primary
// Errors print a line, count where the rule says so, and leave null in the
// tree; parsing of the statement goes on.

#include <optional>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "ast/expr.h"
#include "base/ascii.h"
#include "base/messages.h"
#include "parser/parser.h"
#include "platform/platform.h"

namespace tarvel {
namespace {

// ---- Literal conversion ------------------------------------------------------

// A number literal as the lexer wrote it (digits, ".", exponent) read as a
// decimal; the longest valid prefix counts, so "12e" is 12.
double literal_number(std::string_view text) {
  std::string copy(text);
  return std::strtod(copy.c_str(), nullptr);
}

// Nearest 64-bit integer, halves to even; out-of-range values saturate.
int64_t round_to_int64(double x) {
  if (std::isnan(x)) return 0;
  double r = std::nearbyint(x);
  if (r >= 9223372036854775807.0) return INT64_MAX;
  if (r <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(r);
}

int64_t gcd64(int64_t a, int64_t b) {
  uint64_t u = a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
  uint64_t v = b < 0 ? 0 - static_cast<uint64_t>(b) : static_cast<uint64_t>(b);
  while (v != 0) {
    uint64_t t = u % v;
    u = v;
    v = t;
  }
  return u == 0 ? 1 : static_cast<int64_t>(u);
}

// A fraction literal is kept in lowest terms with a positive denominator; a
// zero denominator reports the rational division by zero and gives 0/1.
void normalize_fraction(int64_t& num, int64_t& den) {
  if (den == 0) {
    print_parse_message(msg::kZeroDenominator);
    num = 0;
    den = 1;
    return;
  }
  if (num == 0) {
    den = 1;
    return;
  }
  if (den < 0) {  // two's-complement wrap, as all fraction arithmetic does
    num = static_cast<int64_t>(0 - static_cast<uint64_t>(num));
    den = static_cast<int64_t>(0 - static_cast<uint64_t>(den));
  }
  int64_t g = gcd64(num, den);
  if (g > 1) {
    num /= g;
    den /= g;
  }
}

// n/dR or nR: each part read as a number and rounded to an integer.
ExprPtr rational_literal(std::string_view body) {
  auto node = std::make_unique<ExprNode>(ExprKind::RATIONAL);
  size_t slash = body.find('/');
  if (slash == std::string_view::npos) {
    node->fraction.numerator = round_to_int64(literal_number(body));
    node->fraction.denominator = 1;
  } else {
    node->fraction.numerator = round_to_int64(literal_number(body.substr(0, slash)));
    node->fraction.denominator = round_to_int64(literal_number(body.substr(slash + 1)));
  }
  normalize_fraction(node->fraction.numerator, node->fraction.denominator);
  return node;
}

ExprPtr number_literal(std::string_view text) {
  std::string lowered = lower_case(trim_spaces(text));
  std::string_view t = lowered;
  char last = t.empty() ? '\0' : t.back();
  if (last == 'r') return rational_literal(t.substr(0, t.size() - 1));
  if (last == 'i' || last == 'j') {
    auto node = std::make_unique<ExprNode>(ExprKind::IMAGINARY);
    node->number = literal_number(t.substr(0, t.size() - 1));
    return node;
  }
  return make_number_node(literal_number(t));
}

// ---- Depth guard -------------------------------------------------------------

// Native stack kept free below the deepest parse level (for reporting the
// error and unwinding): at most this, and at most a quarter of what the
// thread's stack has left when parsing first nests, so that a small stack
// size limit (ulimit -s) ends a deep expression with the syntax error
// instead of SIGSEGV.
constexpr uintptr_t kParseStackReserve = uintptr_t{128} << 10;

// Whether the native stack is too close to its end to nest further.
bool stack_nearly_full() {
  const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  static const uintptr_t limit = [here] {
    const uintptr_t floor = platform::stack_floor_address();
    if (floor == 0 || floor >= here) return uintptr_t{0};
    return floor + std::min(kParseStackReserve, (here - floor) / 4);
  }();
  return here < limit;
}

// Adds one level to the tree being built; past MAX_EXPR_DEPTH (or near the
// end of the native stack) the whole expression is abandoned: one syntax
// error, and the rest of the line is skipped so the enclosing levels unwind
// without further reports.
bool descend(Parser& p) {
  if (p.too_deep) return false;
  if (++p.depth <= MAX_EXPR_DEPTH && !stack_nearly_full()) return true;
  report_syntax_error("Expression too deeply nested");
  p.too_deep = true;
  while (peek(p).kind != T_NEWLINE && peek(p).kind != T_EOF) ++p.pos;
  return false;
}

struct DepthScope {
  Parser& p;
  int saved;
  explicit DepthScope(Parser& parser) : p(parser), saved(parser.depth) {}
  ~DepthScope() { p.depth = saved; }
};

// ---- Levels ------------------------------------------------------------------

using LevelFn = ExprPtr (*)(Parser&);
// The operator a chain level accepts at the current token, if any.
using ChainOpFn = std::optional<BinOp> (*)(const Token&);

ExprPtr parse_not(Parser& p);
ExprPtr parse_comparison(Parser& p);
ExprPtr parse_concat(Parser& p);
ExprPtr parse_unary(Parser& p);
ExprPtr parse_primary(Parser& p);

bool is_op(const Token& t, std::string_view text) { return t.kind == T_OP && t.text == text; }

bool is_word(const Token& t, std::string_view word) {
  if (t.kind != T_IDENT) return false;
  std::string_view w = trim_spaces(t.text);
  if (w.size() != word.size()) return false;
  for (size_t k = 0; k < w.size(); ++k)
    if ((w[k] | 0x20) != word[k]) return false;
  return true;
}

// A left-associative chain: operand { op operand }. However long, a chain
// is no nesting (see MAX_RECURSIVE_CHAIN).
ExprPtr parse_chain(Parser& p, ChainOpFn accepts, LevelFn operand) {
  DepthScope scope(p);
  ExprPtr left = operand(p);
  while (!p.too_deep) {
    std::optional<BinOp> op = accepts(peek(p));
    if (!op) break;
    ++p.pos;
    left = make_binop(*op, std::move(left), operand(p));
  }
  return left;
}

std::optional<BinOp> or_op(const Token& t) { return is_word(t, "or") ? std::optional(BinOp::OR) : std::nullopt; }
std::optional<BinOp> xor_op(const Token& t) { return is_word(t, "xor") ? std::optional(BinOp::XOR) : std::nullopt; }
std::optional<BinOp> and_op(const Token& t) { return is_word(t, "and") ? std::optional(BinOp::AND) : std::nullopt; }
std::optional<BinOp> concat_op(const Token& t) { return is_op(t, "&") ? std::optional(BinOp::CONCAT) : std::nullopt; }

std::optional<BinOp> additive_op(const Token& t) {
  if (is_op(t, "+")) return BinOp::ADD;
  if (is_op(t, "-")) return BinOp::SUB;
  return std::nullopt;
}

// * / \ % MOD DIV; % and MOD are "mod", DIV is "\".
std::optional<BinOp> multiplicative_op(const Token& t) {
  if (is_op(t, "*")) return BinOp::MUL;
  if (is_op(t, "/")) return BinOp::DIV;
  if (is_op(t, "\\") || is_word(t, "div")) return BinOp::IDIV;
  if (is_op(t, "%") || is_word(t, "mod")) return BinOp::MOD;
  return std::nullopt;
}

ExprPtr parse_multiplicative(Parser& p) { return parse_chain(p, multiplicative_op, parse_unary); }
ExprPtr parse_additive(Parser& p) { return parse_chain(p, additive_op, parse_multiplicative); }
ExprPtr parse_concat(Parser& p) { return parse_chain(p, concat_op, parse_additive); }
ExprPtr parse_and(Parser& p) { return parse_chain(p, and_op, parse_not); }
ExprPtr parse_xor(Parser& p) { return parse_chain(p, xor_op, parse_and); }
ExprPtr parse_or(Parser& p) { return parse_chain(p, or_op, parse_xor); }

// NOT x: prefix, may repeat; the node has no left operand.
ExprPtr parse_not(Parser& p) {
  if (!match_word(p, "not")) return parse_comparison(p);
  DepthScope scope(p);
  if (!descend(p)) return nullptr;
  return make_binop(BinOp::NOT, nullptr, parse_not(p));
}

std::optional<BinOp> comparison_op(const Token& t) {
  if (t.kind == T_EQ) return BinOp::EQ;
  if (t.kind != T_OP) return std::nullopt;
  if (t.text == "=" || t.text == "==") return BinOp::EQ;
  if (t.text == "<>") return BinOp::NE;
  if (t.text == "<") return BinOp::LT;
  if (t.text == ">") return BinOp::GT;
  if (t.text == "<=") return BinOp::LE;
  if (t.text == ">=") return BinOp::GE;
  return std::nullopt;
}

// a op b with at most one comparison: a < b < c stops before the second <.
// "=" directly followed by another "=" is one equality (a = = b).
ExprPtr parse_comparison(Parser& p) {
  DepthScope scope(p);
  ExprPtr left = parse_concat(p);
  if (p.too_deep) return left;
  std::optional<BinOp> op = comparison_op(peek(p));
  if (!op) return left;
  bool single_equals = peek(p).kind == T_EQ || peek(p).text == "=";
  ++p.pos;
  if (single_equals && (peek(p).kind == T_EQ || is_op(peek(p), "="))) ++p.pos;
  if (!descend(p)) return left;
  return make_binop(*op, std::move(left), parse_concat(p));
}

// x ^ y with y read at the unary level: right-associative, and 2^-1 works.
ExprPtr parse_power(Parser& p) {
  DepthScope scope(p);
  ExprPtr base = parse_primary(p);
  if (p.too_deep || !(is_op(peek(p), "^") || is_op(peek(p), "**"))) return base;
  ++p.pos;
  if (!descend(p)) return base;
  return make_binop(BinOp::POW, std::move(base), parse_unary(p));
}

// Unary + and - (may repeat); -x is 0 - x, so -2^2 is -(2^2).
ExprPtr parse_unary(Parser& p) {
  const Token& t = peek(p);
  bool minus = is_op(t, "-");
  if (!minus && !is_op(t, "+")) return parse_power(p);
  ++p.pos;
  DepthScope scope(p);
  if (!descend(p)) return nullptr;
  ExprPtr operand = parse_unary(p);
  if (!minus) return operand;
  return make_binop(BinOp::SUB, make_number_node(0.0), std::move(operand));
}

// ---- Primary -------------------------------------------------------------------

// name(args) [.field]: a call or an array element, told apart at run time.
// An argument may be preceded by #; arr() passes the array by name.
ExprPtr parse_call(Parser& p, std::string_view word) {
  auto node = std::make_unique<ExprNode>(ExprKind::CALL_INDEX);
  node->name = lower_case(word);
  ++p.pos;  // (
  if (!match(p, T_RPAREN)) {
    do {
      match(p, T_HASH);
      if (peek(p).kind == T_IDENT && peek(p, 1).kind == T_LPAREN && peek(p, 2).kind == T_RPAREN) {
        ExprPtr array_name = make_string(trim_spaces(peek(p).text));
        p.pos += 3;
        if (node->count() < MAX_CALL_ARGS) node->args.push_back(std::move(array_name));
      } else if (node->count() < MAX_CALL_ARGS) {
        node->args.push_back(parse_expression(p));
        if (p.too_deep) return node;
      }
    } while (match(p, T_COMMA));
    expect(p, T_RPAREN);
  }
  if (is_op(peek(p), ".")) {
    ++p.pos;
    if (peek(p).kind != T_IDENT) {
      print_parse_message(msg::kExpectedFieldAfterElement);
      return node;
    }
    node->name = node->name.str() + '.' + lower_case(trim_spaces(peek(p).text));
    ++p.pos;
  }
  return node;
}

// A word: TRUE/FALSE, a call or array element, a field access p.x, or a name.
ExprPtr parse_word(Parser& p) {
  std::string word(trim_spaces(peek(p).text));
  ++p.pos;
  std::string lowered = lower_case(word);
  if (lowered == "true" || lowered == "false") {
    auto node = std::make_unique<ExprNode>(ExprKind::BOOLEAN);
    node->boolean = lowered == "true";
    return node;
  }
  if (peek(p).kind == T_LPAREN) {
    DepthScope scope(p);
    if (!descend(p)) return nullptr;
    return parse_call(p, word);
  }
  if (!is_op(peek(p), ".")) return make_ident(word);
  ++p.pos;
  if (peek(p).kind != T_IDENT) {
    print_parse_message("Expected field name after '.'");
    return nullptr;
  }
  word += '.';
  word += trim_spaces(peek(p).text);
  ++p.pos;
  return make_ident(word);
}

ExprPtr parse_primary(Parser& p) {
  const Token& t = peek(p);
  switch (t.kind) {
    case T_NUMBER: ++p.pos; return number_literal(t.text);
    case T_STRING: ++p.pos; return make_string(t.text);
    case T_IDENT: return parse_word(p);
    case T_LPAREN: {
      ++p.pos;
      ExprPtr inner = parse_expression(p);
      if (!p.too_deep) expect(p, T_RPAREN);
      return inner;
    }
    default: break;
  }
  report_syntax_error("Unexpected token in expression: '" + t.text + "'");
  ++p.pos;
  return nullptr;
}

}  // namespace

ExprPtr parse_expression(Parser& p) {
  bool outermost = p.depth == 0;
  DepthScope scope(p);
  ExprPtr result = descend(p) ? parse_or(p) : nullptr;
  if (outermost) p.too_deep = false;
  return result;
}

}  // namespace tarvel
