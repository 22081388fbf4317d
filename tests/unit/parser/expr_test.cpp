/*
 * Checks how expression text becomes a tree, written in a prefix form that fits a whole tree into
 * one string. The tables go through parse, which tokenizes the text, runs parse_expression with
 * the console recorded, and returns the tree, the stopping token, the messages and the number of
 * syntax errors. That number and the recording live outside the parser object, so parse sets the
 * count to zero and starts a recording each time. The remaining tests try nesting beyond the depth
 * limit, very long operator chains and random token sequences, where a full tree is not compared.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "ast/expr.h"
#include "lexer/lexer.h"
#include "parser/parser.h"
#include "platform/platform.h"

namespace tarvel {
namespace {

// Compact tree form: op(left,right), name[args], "text", 3/4r, 2i; "_" for null.
std::string show(const ExprNode* e) {
  // An operand that could not be parsed is a null child, so "1 +" shows as +(1,_) and the rest of
  // the tree stays visible.
  if (!e) return "_";
  std::ostringstream out;
  switch (e->kind) {
    case ExprKind::NUMBER: out << e->number; break;
    case ExprKind::STRING: out << '"' << e->text() << '"'; break;
    case ExprKind::IDENT: out << e->name.str(); break;
    case ExprKind::BOOLEAN: out << (e->boolean ? "TRUE" : "FALSE"); break;
    case ExprKind::IMAGINARY: out << e->number << 'i'; break;
    case ExprKind::RATIONAL: out << e->fraction.numerator << '/' << e->fraction.denominator << 'r'; break;
    case ExprKind::BINOP:
      // NOT keeps its only operand on the right. Unary minus has no form of its own: it arrives as
      // a subtraction from 0.
      if (e->bop == BinOp::NOT) out << "not(" << show(e->right.get()) << ')';
      else out << binop_text(e->bop) << '(' << show(e->left.get()) << ',' << show(e->right.get()) << ')';
      break;
    case ExprKind::CALL_INDEX:
      out << e->name.str() << '[';
      for (int i = 0; i < e->count(); ++i) out << (i ? "," : "") << show(e->args[i].get());
      out << ']';
      break;
  }
  return out.str();
}

struct Parsed {
  std::string tree;     // the tree, then " @" and the token the cursor stopped at
  std::string console;  // messages printed while parsing
  int errors = 0;
};

Parsed parse(std::string_view source) {
  TokenList tokens = tokenize(source);
  Parser p(tokens);
  // The count is not part of the Parser, so errors of an earlier case would otherwise add to this
  // one.
  set_syntax_error_count(0);
  platform::recording_console_start();
  ExprPtr e = parse_expression(p);
  Parsed result;
  result.console = platform::recording_console_take();
  platform::recording_console_stop();
  // EOF has an empty text, so a fully read expression ends in a bare "@"; anything behind it is
  // where the parser stopped.
  result.tree = show(e.get()) + " @" + peek(p).text;
  result.errors = syntax_error_count();
  return result;
}

struct ExprCase {
  const char* source;
  const char* tree;
};

TEST(ExpressionParser, PrecedenceAndShapes) {
  // The rows fix the binding order. Power is tightest and groups to the right, and unary minus is
  // looser, so -x ^ 2 is 0 - (x ^ 2). Then come the products, the sums, &, one comparison, NOT,
  // AND, XOR and OR. Comparisons do not chain: a = b = c stops at the second sign. The lexer gives
  // == as two EQ tokens, which is why "a = = b" parses as well. Inside a sum NOT is no operator
  // but an ordinary name, so "1 + NOT x" stops at x.
  const ExprCase cases[] = {
      {"1 + 2 * 3 ^ 2", "+(1,*(2,^(3,2))) @"},
      {"1 - 2 - 3", "-(-(1,2),3) @"},
      {"-x ^ 2", "-(0,^(x,2)) @"},
      {"2 ^ -x", "^(2,-(0,x)) @"},
      {"2 ^ 3 ^ 2", "^(2,^(3,2)) @"},
      {"2 ** 3", "^(2,3) @"},
      {"- -x", "-(0,-(0,x)) @"},
      {"+ +x", "x @"},
      {"a = b = c", "=(a,b) @="},
      {"a < b < c", "<(a,b) @<"},
      {"a == b", "=(a,b) @"},
      {"a = = b", "=(a,b) @"},
      {"a != b", "<>(a,b) @"},
      {"a <= b & c", "<=(a,&(b,c)) @"},
      {"a$ & b$ + c", "&(a$,+(b$,c)) @"},
      {"x MOD 3", "mod(x,3) @"},
      {"x % 3", "mod(x,3) @"},
      {"x mod 3", "mod(x,3) @"},
      {"7 DIV 2", "\\(7,2) @"},
      {"7 \\ 2 / 4", "/(\\(7,2),4) @"},
      {"NOT a AND b", "and(not(a),b) @"},
      {"NOT a = b", "not(=(a,b)) @"},
      {"not not x", "not(not(x)) @"},
      {"a OR b XOR c AND d", "or(a,xor(b,and(c,d))) @"},
      {"a Or b oR c", "or(or(a,b),c) @"},
      {"1 + NOT x", "+(1,NOT) @x"},
      {"(1 + 2) * 3", "*(+(1,2),3) @"},
      {"x THEN y", "x @THEN"},
  };
  for (const ExprCase& c : cases) {
    Parsed r = parse(c.source);
    EXPECT_EQ(r.tree, c.tree) << c.source;
    EXPECT_EQ(r.console, "") << c.source;
    EXPECT_EQ(r.errors, 0) << c.source;
  }
}

TEST(ExpressionParser, Literals) {
  // Fractions are stored reduced, 6/8r as 3/4. Without a slash the number is rounded to a whole
  // numerator over 1, halves going to the even neighbour: 1.5r and 2.5r both give 2/1, 3.5R gives
  // 4/1. TRUE and FALSE match in any case and take no arguments, so "true(1)" stops at the
  // parenthesis.
  const ExprCase cases[] = {
      {"12", "12 @"},
      {".5", "0.5 @"},
      {"3.25e-4", "0.000325 @"},
      {"1E3", "1000 @"},
      {"\"hi\"", "\"hi\" @"},
      {"3/4r", "3/4r @"},
      {"6/8r", "3/4r @"},
      {"2.5r", "2/1r @"},
      {"1.5r", "2/1r @"},
      {"3.5R", "4/1r @"},
      {"5r", "5/1r @"},
      {"0/7r", "0/1r @"},
      {"2i", "2i @"},
      {"4.5J", "4.5i @"},
      {"1e3i", "1000i @"},
      {"TRUE", "TRUE @"},
      {"True", "TRUE @"},
      {"false", "FALSE @"},
      {"true(1)", "TRUE @("},
  };
  for (const ExprCase& c : cases) {
    Parsed r = parse(c.source);
    EXPECT_EQ(r.tree, c.tree) << c.source;
    EXPECT_EQ(r.console, "") << c.source;
  }
}

TEST(ExpressionParser, ZeroDenominatorRationalPrintsButDoesNotCount) {
  Parsed r = parse("5/0r");
  EXPECT_EQ(r.tree, "0/1r @");
  EXPECT_EQ(r.console, "Division by zero in rational number (denominator = 0)\n");
  EXPECT_EQ(r.errors, 0);
}

TEST(ExpressionParser, NamesCallsAndFields) {
  // A plain name keeps its spelling, while the name of a call or indexed element is lowered: Foo
  // stays, Len becomes len. An array passed with empty parentheses becomes a string argument with
  // its name, yet f() alone is a call without arguments. A field after an index joins the name, so
  // pts(2).X is pts.x with the index 2.
  const ExprCase cases[] = {
      {"Foo", "Foo @"},
      {"Len(#1)", "len[1] @"},
      {"f()", "f[] @"},
      {"MID$(a$, 2, 3)", "mid$[a$,2,3] @"},
      {"UBOUND(arr())", "ubound[\"arr\"] @"},
      {"SUM(Arr(), 2)", "sum[\"Arr\",2] @"},
      {"f(g(1), x + 1)", "f[g[1],+(x,1)] @"},
      {"p.X", "p.X @"},
      {"a.b.c", "a.b @."},
      {"pts(2).X", "pts.x[2] @"},
      {"f(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16)",
       "f[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16] @"},
  };
  for (const ExprCase& c : cases) {
    Parsed r = parse(c.source);
    EXPECT_EQ(r.tree, c.tree) << c.source;
    EXPECT_EQ(r.console, "") << c.source;
    EXPECT_EQ(r.errors, 0) << c.source;
  }
}

struct ErrorCase {
  const char* source;
  const char* tree;
  const char* console;
  int errors;
};

TEST(ExpressionParser, ErrorsReportAndGoOn) {
  // A counted error also consumes the token it complains about, so "(1 2) 3" stops at ")" and not
  // at 2. The messages about field names are printed but not counted. The 5 in "Expected token" is
  // the kind number of the closing parenthesis. Sixteen arguments are the limit; the 17th is
  // reported as a missing parenthesis.
  const ErrorCase cases[] = {
      {")", "_ @", "Unexpected token in expression: ')'\n", 1},
      {"1 +\n", "+(1,_) @", "Unexpected token in expression: '\\n'\n", 1},
      {"(1 + 2\nx", "+(1,2) @x", "Expected token:  5 (got '\\n')\n", 1},
      {"(1 2) 3", "1 @)", "Expected token:  5 (got '2')\n", 1},
      {"f(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17)",
       "f[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16] @)", "Expected token:  5 (got '17')\n", 1},
      {"p.", "_ @", "Expected field name after '.'\n", 0},
      {"p. 1", "_ @1", "Expected field name after '.'\n", 0},
      {"p.1", "p @.1", "", 0},  // ".1" is a number
      {"a(1).", "a[1] @", "Expected field name after array element\n", 0},
      {"--x", "_ @x", "Unexpected token in expression: '--'\n", 1},  // the decrement token
      {"1 * * 2", "*(1,_) @2", "Unexpected token in expression: '*'\n", 1},
  };
  for (const ErrorCase& c : cases) {
    Parsed r = parse(c.source);
    EXPECT_EQ(r.tree, c.tree) << c.source;
    EXPECT_EQ(r.console, c.console) << c.source;
    EXPECT_EQ(r.errors, c.errors) << c.source;
  }
}

TEST(ExpressionParser, DeepNestingIsOneSyntaxError) {
  // Each source nests through a different construct: parentheses, unary minus, NOT, calls and the
  // right-grouping power. Some also lack operands or closing parentheses, but the depth message
  // must remain the only one.
  const std::string sources[] = {
      std::string(100000, '('),
      [] {
        std::string s;
        // The space matters: two minus signs side by side would be read as the decrement token.
        for (int i = 0; i < 100000; ++i) s += "- ";
        return s + "1\nnext line";
      }(),
      [] {
        std::string s;
        for (int i = 0; i < 50000; ++i) s += "NOT ";
        return s;
      }(),
      [] {
        std::string s;
        for (int i = 0; i < 50000; ++i) s += "f(";
        return s;
      }(),
      [] {
        std::string s = "2";
        for (int i = 0; i < 100000; ++i) s += "^2";
        return s;
      }(),
  };
  for (const std::string& source : sources) {
    Parsed r = parse(source);
    EXPECT_EQ(r.console, "Expression too deeply nested\n") << source.substr(0, 20);
    EXPECT_EQ(r.errors, 1) << source.substr(0, 20);
  }
}

TEST(ExpressionParser, LongOperatorChainsAreNoNesting) {
  // The syntax errors of an expression and the operator chain at its top
  // (the tree is too deep to show).
  auto chain_of = [](const std::string& source) {
    TokenList tokens = tokenize(source);
    Parser p(tokens);
    set_syntax_error_count(0);
    platform::recording_console_start();
    ExprPtr e = parse_expression(p);
    platform::recording_console_stop();
    // -1 stands for a missing tree, which no real count equals.
    return std::pair(syntax_error_count(), e ? e->chain : -1);
  };
  // The count stops at kMaxChainCount; a short chain counts its operators.
  const int longest = kMaxChainCount;
  for (const char* op : {"+", "-", "*", "&", " AND ", " OR ", " MOD "}) {
    std::string chain = "1";
    // These operators group to the left, so a long chain costs no nesting depth: 100000 of them
    // pass where as many powers are refused.
    for (int i = 0; i < 100000; ++i) chain += std::string(op) + "1";
    EXPECT_EQ(chain_of(chain), std::pair(0, longest)) << op;
    // Inside the deepest nesting, too.
    const std::string nested = std::string(MAX_EXPR_DEPTH - 1, '(') + chain + std::string(MAX_EXPR_DEPTH - 1, ')');
    // Parentheses leave no node in the tree, so the top node is still that of the chain and shows
    // the same count.
    EXPECT_EQ(chain_of(nested), std::pair(0, longest)) << op;
    std::string short_chain = "1";
    for (int i = 0; i < 300; ++i) short_chain += std::string(op) + "1";
    EXPECT_EQ(chain_of(short_chain), std::pair(0, 300)) << op;
  }
}

TEST(ExpressionParser, ModerateNestingIsFine) {
  std::string source = std::string(100, '(') + "1" + std::string(100, ')');
  EXPECT_EQ(parse(source).tree, "1 @");
  std::string sum = "1";
  for (int i = 0; i < 100; ++i) sum += "+1";
  EXPECT_EQ(parse(sum).errors, 0);
}

TEST(ExpressionParser, RandomTokensNeverCrash) {
  const char* pieces[] = {"(", ")", "-", "+", "NOT", "x", "1", "3/4r", ",", "f(", "a.", "^",
                          "=", "<", "\"s\"", "#", "AND", "\n", "arr()", ".", "2i", "mod"};
  std::mt19937 rng(7);
  platform::recording_console_start();
  for (int round = 0; round < 2000; ++round) {
    std::string source;
    int n = static_cast<int>(rng() % 40);
    // The spaces keep neighbouring pieces apart; without them "<" and "=" would merge into one
    // token.
    for (int i = 0; i < n; ++i) source += std::string(pieces[rng() % std::size(pieces)]) + " ";
    TokenList tokens = tokenize(source);
    Parser p(tokens);
    // An expression may stop well before the end, so parsing starts again from there until EOF,
    // with the same Parser.
    while (peek(p).kind != T_EOF) {
      int before = p.pos;
      ExprPtr e = parse_expression(p);
      // Steps over a token that no expression consumed; otherwise the loop could stay at the same
      // place forever.
      if (p.pos == before) ++p.pos;
      // Depth and the too-deep mark must be back at their starting values after each expression,
      // also after an error, or the next one would begin with less room.
      EXPECT_EQ(p.depth, 0);
      EXPECT_FALSE(p.too_deep);
    }
  }
  platform::recording_console_take();
  platform::recording_console_stop();
}

}  // namespace
}  // namespace tarvel
