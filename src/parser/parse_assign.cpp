// Assignments and calls: LET and compound assignment, ++/--, INC/DEC,
// LEFT$/MID$/RIGHT$ assignment, CALL and the implicit SUB call; and the
// collection statements SWAP, PUSH/APPEND/POP/INSERT/DELETE/SORT/REVERSE,
// SPLIT, the dictionary statements and MAT PRINT.

#include <array>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "base/messages.h"
#include "parser/parse_tables.h"
#include "parser/statements.h"
#include "parser/stmt_parse.h"

namespace tarvel::stmt_parse {

namespace {

bool at_field_dot(const Parser& p) { return peek(p).kind == T_OP && peek(p).text == "."; }

// The optional "()" after an array name.
void skip_empty_parens(Parser& p) {
  if (match(p, T_LPAREN)) expect(p, T_RPAREN);
}

// A CALL node for `name` with the arguments up to the ')' (the '(' is taken).
StmtPtr paren_call(Parser& p, const std::string& name) {
  auto node = make_stmt(StmtKind::CALL);
  auto& n = node->as<CallStmt>();
  n.proc_name = lower_case(name);
  if (peek(p).kind != T_RPAREN) parse_call_args(p, n.args);
  expect(p, T_RPAREN);
  return node;
}

// name[(i)] of SWAP: `a()` and `a` name the whole array or the scalar.
void parse_swap_side(Parser& p, std::string& name, ExprPtr& index) {
  name = word_of(peek(p));
  take(p);
  if (match(p, T_LPAREN) && !match(p, T_RPAREN)) {
    index = parse_expression(p);
    expect(p, T_RPAREN);
  }
}

struct ArrayOpWord {
  std::string_view word;
  ArrayOp op;
};
constexpr std::array ARRAY_OP_WORDS = {
    ArrayOpWord{"push", ArrayOp::PUSH},     ArrayOpWord{"append", ArrayOp::PUSH},
    ArrayOpWord{"pop", ArrayOp::POP},       ArrayOpWord{"insert", ArrayOp::INSERT},
    ArrayOpWord{"delete", ArrayOp::DELETE}, ArrayOpWord{"sort", ArrayOp::SORT},
    ArrayOpWord{"reverse", ArrayOp::REVERSE},
};

ArrayOp array_op_of(const std::string& word) {
  for (const auto& row : ARRAY_OP_WORDS) {
    if (row.word == word) return row.op;
  }
  return ArrayOp::PUSH;
}

// The operands after the array name, by operation.
void parse_array_op_rest(Parser& p, ArrayOpStmt& n) {
  switch (n.op) {
    case ArrayOp::PUSH:
      expect(p, T_COMMA);
      n.arg1 = parse_expression(p);
      break;
    case ArrayOp::POP:
      if (match(p, T_COMMA)) {
        n.dest_name = word_of(peek(p));
        take(p);
      }
      break;
    case ArrayOp::INSERT:
      expect(p, T_COMMA);
      n.arg1 = parse_expression(p);
      expect(p, T_COMMA);
      n.arg2 = parse_expression(p);
      break;
    case ArrayOp::DELETE:
      expect(p, T_COMMA);
      n.arg1 = parse_expression(p);
      break;
    case ArrayOp::SORT:
      if (match(p, T_COMMA)) {
        n.sort_has_args = true;
        n.arg1 = parse_expression(p);
        expect(p, T_COMMA);
        n.arg2 = parse_expression(p);
        if (match(p, T_COMMA)) n.arg3 = parse_expression(p);
      }
      break;
    case ArrayOp::REVERSE:
      break;
  }
}

struct DictWord {
  std::string_view word;
  DictOp op;
  std::string_view missing_name;  // message when no dictionary name follows
};
constexpr std::array DICT_WORDS = {
    DictWord{"dict", DictOp::DICT, "Expected dictionary name after DICT"},
    DictWord{"dset", DictOp::DSET, "Expected dictionary name after DSET"},
    DictWord{"ddel", DictOp::DDEL, "Expected dictionary name after DDEL"},
    DictWord{"keyremove", DictOp::DDEL, "Expected dictionary name after DDEL"},
    DictWord{"dclear", DictOp::DCLEAR, "Expected dictionary name after DCLEAR"},
    DictWord{"dkeys", DictOp::DKEYS, "Expected dictionary name after DKEYS"},
};

const DictWord& dict_word_of(const std::string& word) {
  for (const auto& row : DICT_WORDS) {
    if (row.word == word) return row;
  }
  return DICT_WORDS[0];
}

// The operands after the dictionary name; false after a message.
bool parse_dict_rest(Parser& p, DictOpStmt& n) {
  switch (n.op) {
    case DictOp::DICT:
    case DictOp::DCLEAR:
      return true;
    case DictOp::DSET:
      expect(p, T_COMMA);
      n.key = parse_expression(p);
      expect(p, T_COMMA);
      n.value = parse_expression(p);
      return true;
    case DictOp::DDEL:
      expect(p, T_COMMA);
      n.key = parse_expression(p);
      return true;
    case DictOp::DKEYS:
      expect(p, T_COMMA);
      if (peek(p).kind != T_IDENT) {
        report("Expected destination string array in DKEYS");
        return false;
      }
      n.dest_array = word_of(peek(p));
      take(p);
      skip_empty_parens(p);
      return true;
  }
  return true;
}

}  // namespace

// LEFT$(v, n) = e | MID$(v, start [, len]) = e | RIGHT$(v, n) = e
StmtPtr parse_substr_assign(Parser& p, StmtKind kind) {
  const std::string word = upper_case(lower_of(peek(p)));
  take(p);
  take(p);
  if (peek(p).kind != T_IDENT) {
    report("Expected string variable in " + word + " assignment");
    return nullptr;
  }
  auto node = make_stmt(kind);
  auto& n = node->as<SubstrAssignStmt>();
  n.which = word == "LEFT$" ? SubstrWhich::LEFT : word == "MID$" ? SubstrWhich::MID : SubstrWhich::RIGHT;
  n.var_name = word_of(peek(p));
  take(p);
  expect(p, T_COMMA);
  n.arg1 = parse_expression(p);
  if (n.which == SubstrWhich::MID && match(p, T_COMMA)) n.arg2 = parse_expression(p);
  expect(p, T_RPAREN);
  if (!match(p, T_EQ)) {
    report("Expected '=' after " + word + "(...)");
    return nullptr;
  }
  n.value = parse_expression(p);
  return node;
}

// CALL name [args] | CALL name(args) | name [args] (implicit SUB call).
// The procedure is looked up when the statement runs.
StmtPtr parse_call(Parser& p, StmtKind kind) {
  if (match_word(p, "call") && peek(p).kind != T_IDENT) {
    report("Expected SUB name");
    return nullptr;
  }
  auto node = make_stmt(kind);
  auto& n = node->as<CallStmt>();
  n.proc_name = lower_of(peek(p));
  take(p);
  if (match(p, T_LPAREN)) {
    if (peek(p).kind != T_RPAREN) parse_call_args(p, n.args);
    expect(p, T_RPAREN);
  } else if (!at_statement_end(p)) {
    parse_call_args(p, n.args);
  }
  return node;
}

// [LET] target = e | target op= e | target++ | target-- with
// target = name[(i [, j])][.field]; also name(args) of a procedure defined
// earlier and name() as calls.
StmtPtr parse_assignment(Parser& p, StmtKind) {
  if (match_word(p, "let") && peek(p).kind != T_IDENT) {
    report("Expected variable after LET");
    return nullptr;
  }
  std::string name = word_of(peek(p));
  if (is_reserved_word(name)) {
    report("Cannot use reserved word as variable: " + name);
    return nullptr;
  }
  take(p);
  ExprPtr index1, index2;
  const bool indexed = match(p, T_LPAREN);
  if (indexed) {
    if (find_proc(name) >= 0 && peek(p).kind != T_RPAREN) return paren_call(p, name);
    if (match(p, T_RPAREN)) {
      auto node = make_stmt(StmtKind::CALL);
      node->as<CallStmt>().proc_name = lower_case(name);
      return node;
    }
    parse_subscripts(p, index1, index2);
  }
  if (at_field_dot(p)) {
    take(p);
    if (peek(p).kind != T_IDENT) {
      report(indexed ? msg::kExpectedFieldAfterElement
                     : "Expected field name after '" + name + ".'");
      return nullptr;
    }
    name += "." + word_of(peek(p));
    take(p);
  }
  if (peek(p).kind == T_INCDEC) {
    auto node = make_stmt(StmtKind::INC_DEC);
    auto& n = node->as<IncDecStmt>();
    n.var_name = std::move(name);
    n.index1 = std::move(index1);
    n.index2 = std::move(index2);
    n.is_dec = peek(p).text == "--";
    take(p);
    return node;
  }
  auto node = make_stmt(StmtKind::LET);
  auto& n = node->as<LetStmt>();
  n.target = std::move(name);
  n.index1 = std::move(index1);
  n.index2 = std::move(index2);
  if (peek(p).kind == T_COMPOUND) {
    n.op = assign_op_of(peek(p).text);
    take(p);
  } else if (!match(p, T_EQ)) {
    report("Expected = in assignment");
    return nullptr;
  }
  n.value = parse_expression(p);
  return node;
}

// INC v[(i [, j])] [, amount] | DEC ...
StmtPtr parse_inc_dec(Parser& p, StmtKind kind) {
  const bool is_dec = lower_of(peek(p)) == "dec";
  take(p);
  if (peek(p).kind != T_IDENT) {
    report("Expected variable after INC/DEC");
    return nullptr;
  }
  auto node = make_stmt(kind);
  auto& n = node->as<IncDecStmt>();
  n.is_dec = is_dec;
  n.var_name = word_of(peek(p));
  take(p);
  if (match(p, T_LPAREN)) parse_subscripts(p, n.index1, n.index2);
  if (match(p, T_COMMA)) n.amount = parse_expression(p);
  return node;
}

// SWAP a[(i)], b[(j)]
StmtPtr parse_swap(Parser& p, StmtKind kind) {
  take(p);
  if (peek(p).kind != T_IDENT) {
    report("Expected first variable/array in SWAP");
    return nullptr;
  }
  auto node = make_stmt(kind);
  auto& n = node->as<SwapStmt>();
  parse_swap_side(p, n.name_a, n.index_a);
  if (!match(p, T_COMMA)) {
    report("Expected comma in SWAP");
    return nullptr;
  }
  if (peek(p).kind != T_IDENT) {
    report("Expected second variable/array in SWAP");
    return nullptr;
  }
  parse_swap_side(p, n.name_b, n.index_b);
  return node;
}

// PUSH a, v (APPEND) | POP a [, dest] | INSERT a, i, v | DELETE a, i |
// SORT a [, x, y [, z]] | REVERSE a; each array name may carry "()".
StmtPtr parse_array_op(Parser& p, StmtKind kind) {
  const ArrayOp op = array_op_of(lower_of(peek(p)));
  take(p);
  if (peek(p).kind != T_IDENT) {
    report("Expected array name");
    return nullptr;
  }
  auto node = make_stmt(kind);
  auto& n = node->as<ArrayOpStmt>();
  n.op = op;
  n.array_name = word_of(peek(p));
  take(p);
  skip_empty_parens(p);
  parse_array_op_rest(p, n);
  return node;
}

// SPLIT arr(), text, sep | SPLIT text, sep, arr[()]
StmtPtr parse_split(Parser& p, StmtKind kind) {
  take(p);
  auto node = make_stmt(kind);
  auto& n = node->as<SplitStmt>();
  if (peek(p).kind == T_IDENT && peek(p, 1).kind == T_LPAREN && peek(p, 2).kind == T_RPAREN) {
    n.dest_array = word_of(peek(p));
    take(p);
    take(p);
    take(p);
    expect(p, T_COMMA);
    n.text = parse_expression(p);
    expect(p, T_COMMA);
    n.separator = parse_expression(p);
    return node;
  }
  n.text = parse_expression(p);
  expect(p, T_COMMA);
  n.separator = parse_expression(p);
  expect(p, T_COMMA);
  if (peek(p).kind != T_IDENT) {
    report("Expected destination string array in SPLIT");
    return nullptr;
  }
  n.dest_array = word_of(peek(p));
  take(p);
  skip_empty_parens(p);
  return node;
}

// DICT d | DSET d, key, value | DDEL d, key (KEYREMOVE) | DCLEAR d |
// DKEYS d, arr[()]
StmtPtr parse_dict_op(Parser& p, StmtKind kind) {
  const DictWord& word = dict_word_of(lower_of(peek(p)));
  take(p);
  if (peek(p).kind != T_IDENT) {
    report(word.missing_name);
    return nullptr;
  }
  auto node = make_stmt(kind);
  auto& n = node->as<DictOpStmt>();
  n.op = word.op;
  n.dict_name = word_of(peek(p));
  take(p);
  if (!parse_dict_rest(p, n)) return nullptr;
  return node;
}

// MAT PRINT m[()] [, format]
StmtPtr parse_mat_print(Parser& p, StmtKind kind) {
  take(p);
  take(p);
  if (peek(p).kind != T_IDENT) {
    report("Expected matrix/array name after MAT PRINT");
    return nullptr;
  }
  auto node = make_stmt(kind);
  auto& n = node->as<MatPrintStmt>();
  n.matrix_name = word_of(peek(p));
  take(p);
  skip_empty_parens(p);
  if (match(p, T_COMMA)) n.format = parse_expression(p);
  return node;
}

}  // namespace tarvel::stmt_parse
