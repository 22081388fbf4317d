#pragma once
// Expression trees, built by the expression parser and walked by the
// evaluator. A node owns its strings and its whole subtree. A child may be
// null where the parser met an error; the evaluator reads a null expression
// as the number 0.

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "ast/compact_list.h"
#include "ast/text_pool.h"

namespace tarvel {

enum class ExprKind : uint8_t {
  NUMBER = 0,      // number
  STRING = 1,      // text()
  IDENT = 2,       // name (case kept; "name.field" for a field access)
  BINOP = 3,       // bop, left (null for "not"), right
  CALL_INDEX = 4,  // name (lowercased; "a.f" for a(...).f), args
  BOOLEAN = 5,     // boolean
  IMAGINARY = 6,   // number: the imaginary part (the real part is 0)
  RATIONAL = 7,    // fraction (normalised when built)
};

// The operators of BINOP nodes, resolved once at parse time so the
// evaluator does not compare texts. binop_text gives the operator's text.
enum class BinOp : uint8_t {
  POW,     // "^"   (^, **)
  MUL,     // "*"
  DIV,     // "/"
  IDIV,    // "\"   (\, DIV)
  MOD,     // "mod" (MOD, %)
  ADD,     // "+"
  SUB,     // "-"   (also unary minus as 0 - x)
  CONCAT,  // "&"
  EQ,      // "="   (=, ==)
  NE,      // "<>"  (<>, !=)
  LT,      // "<"
  GT,      // ">"
  LE,      // "<="
  GE,      // ">="
  NOT,     // "not" (left is null)
  AND,     // "and"
  XOR,     // "xor"
  OR,      // "or"
};

// = <> < > <= >=: the comparisons, side by side above.
[[nodiscard]] constexpr bool is_comparison(BinOp op) { return op >= BinOp::EQ && op <= BinOp::GE; }

// The arithmetic operators, which give a number (the comparisons and the
// logical operators give a truth value, "&" a text).
[[nodiscard]] constexpr bool is_arithmetic(BinOp op) {
  return op == BinOp::ADD || op == BinOp::SUB || op == BinOp::MUL || op == BinOp::DIV || op == BinOp::POW ||
         op == BinOp::IDIV || op == BinOp::MOD;
}

// Deepest nesting the parser accepts: parentheses, unary - + NOT, calls,
// ^ and comparisons each add one level. The parser, the evaluator and node
// release all recurse over nesting, so this keeps them far from the native
// stack limit. A deeper expression is the syntax error "Expression too
// deeply nested".
//
// A left-associative operator chain (a + b + c ...) is no nesting, however
// long: its tree hangs down the left operands, and every walker follows at
// most MAX_RECURSIVE_CHAIN links of it by recursion and the rest in a loop.
inline constexpr int MAX_EXPR_DEPTH = 256;
inline constexpr int32_t MAX_RECURSIVE_CHAIN = 8;
// Where an operator node's chain count stops growing.
inline constexpr int16_t kMaxChainCount = INT16_MAX;

// Most arguments a call or array index keeps; further ones are not parsed.
inline constexpr int MAX_CALL_ARGS = 16;

struct ExprNode;
struct ScriptArray;  // types/array_table.h
namespace var_store {
struct Variable;  // eval/variable_store.h
}
using ExprPtr = std::unique_ptr<ExprNode>;
// What a number-only tree evaluates to: the number and its kind (1 a
// number, 2 a boolean, 0 none: the tree needs the general rules). Small
// enough to come back in registers.
struct PlainResult {
  double value;
  int kind;
};
// Evaluates a number-only tree to a double (eval/plain_numbers.h).
using PlainEvaluator = PlainResult (*)(const ExprNode& node);

// The evaluator's caches of a node, filled on first evaluation: one group
// for every kind (what the tree below the node is) and one for each kind
// that resolves a name. The parser leaves them as they are.

// Every kind: the tree's classification. Packed (the evaluator pointer
// unaligned), so that it fills the node's first word with the small
// fields instead of a word of its own.
struct [[gnu::packed]] TreeCache {
  // Whether the tree is made only of number literals, variables, array
  // elements and the plain numeric operators (1), or not (0); -1: not
  // looked at yet.
  int8_t plain = -1;
  // Whether the tree contains a user FUNCTION call (1) or not (0), the only
  // way its evaluation can change a variable; -1: not looked at yet.
  int8_t calls_function = -1;
  // For a plain tree, the function that evaluates it.
  PlainEvaluator plain_fn = nullptr;
};

// IDENT: what the name reads.
struct IdentCache {
  // The variable slot, or a named constant (a code below -1); -1: not
  // resolved yet.
  int32_t slot = -1;
  // For an IDENT in a plain tree, the variable of that slot (variables
  // never move).
  var_store::Variable* variable = nullptr;
};

// CALL_INDEX: what the name calls or indexes.
struct CallCache {
  int32_t builtin = -1;  // the built-in's row (-2: none; -1: not looked up)
  int32_t proc = -1;     // the user FUNCTION's index (-2: none; -1: not looked up)
  // The array of that name, with the array table generation it was found
  // under (for a name that is neither).
  ScriptArray* array = nullptr;
  uint64_t array_generation = 0;
};

// RATIONAL: the literal in lowest terms, the denominator positive.
struct Fraction {
  int64_t numerator = 0;
  int64_t denominator = 1;
};

// A node keeps what its kind needs: the literal payload and the name
// caches share one place (a script of a million statements holds millions
// of nodes, so every byte counts).
struct ExprNode {
  explicit ExprNode(ExprKind k);
  ExprNode(const ExprNode&) = delete;
  ExprNode& operator=(const ExprNode&) = delete;
  // Releases a long operator chain link by link (see MAX_RECURSIVE_CHAIN).
  ~ExprNode();

  // BINOP: the operator nodes down the left operands, this one included
  // (a + b + c has 2 at its top "+"; a NOT node has 1), at most
  // kMaxChainCount: only whether it passes MAX_RECURSIVE_CHAIN matters.
  int16_t chain = 0;
  ExprKind kind;
  BinOp bop = BinOp::ADD;       // BINOP: the operator (binop_text gives its text)
  bool boolean = false;         // BOOLEAN
  // The evaluator's cache of every kind (see above).
  mutable TreeCache tree;
  // IDENT, CALL_INDEX: the name; STRING: the text (text() reads it so).
  PooledText name;
  ExprPtr left;                 // BINOP
  ExprPtr right;                // BINOP
  CompactList<ExprPtr> args;    // CALL_INDEX: 0..MAX_CALL_ARGS arguments
  // One member, by kind; the constructor starts it.
  union {
    double number = 0.0;        // NUMBER; IMAGINARY: the imaginary part (the real part is 0)
    Fraction fraction;          // RATIONAL
    mutable IdentCache ident;   // IDENT: the evaluator's cache
    mutable CallCache call;     // CALL_INDEX: the evaluator's cache
  };

  const std::string& text() const { return name.str(); }  // STRING
  int count() const { return static_cast<int>(args.size()); }  // CALL_INDEX
};

// The text of an operator ("^", "*", "/", "\", "mod", "+", "-", "&", "=",
// "<>", "<", ">", "<=", ">=", "not", "and", "xor", "or").
std::string_view binop_text(BinOp op);

// A BINOP node. The text form accepts the operator texts above; an unknown
// text gives null.
ExprPtr make_binop(BinOp op, ExprPtr left, ExprPtr right);
ExprPtr make_binop(std::string_view op, ExprPtr left, ExprPtr right);

ExprPtr make_number_node(double value);
ExprPtr make_string(std::string_view text);
ExprPtr make_ident(std::string_view name);

}  // namespace tarvel
