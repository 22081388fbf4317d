// Control-flow statements: IF/ELSEIF/ELSE/END IF, FOR, FOR ... IN, NEXT,
// WHILE/WEND, DO/LOOP, SELECT CASE/CASE/END SELECT, GOTO, GOSUB, RETURN,
// EXIT, BREAK, CONTINUE, END, STOP and SYSTEM. Partners of block statements
// are linked later by block matching.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "parser/parse_tables.h"
#include "parser/statements.h"
#include "parser/stmt_parse.h"

namespace tarvel::stmt_parse {

namespace {

// A word after THEN (or ELSE) is a jump label when it is not reserved, names
// no procedure defined so far, and ends the branch: it is followed by the
// end of the statement or, after THEN only, by the word ELSE.
bool is_jump_label(const Parser& p, bool after_then) {
  const Token& t = peek(p);
  if (t.kind != T_IDENT || is_reserved_word(t.text) || find_proc(t.text) >= 0) return false;
  const Token& next = peek(p, 1);
  if (next.kind == T_NEWLINE || next.kind == T_EOF || next.kind == T_COLON) return true;
  return after_then && is_word(next, "else");
}

// stmt {: stmt}: the statements of one branch of a single-line IF. A failed
// statement has reported itself (if at all) and is dropped uncounted.
StmtPtr parse_block(Parser& p) {
  auto node = make_stmt(StmtKind::BLOCK);
  auto& stmts = node->as<BlockStmt>().stmts;
  do {
    StmtPtr stmt = parse_statement(p);
    if (stmt && static_cast<int>(stmts.size()) < MAX_BLOCK_STMTS) stmts.push_back(std::move(stmt));
  } while (match(p, T_COLON));
  return node;
}

// ELSE label-or-line | ELSE stmt {: stmt}; the ELSE is taken.
StmtPtr parse_else_part(Parser& p, int32_t line) {
  if (peek(p).kind == T_NUMBER || is_jump_label(p, false)) {
    auto jump = make_stmt(StmtKind::GOTO, line);
    jump->as<JumpStmt>().label = word_of(peek(p));
    take(p);
    return jump;
  }
  StmtPtr block = parse_block(p);
  block->line = line;
  return block;
}

// [WHILE cond | UNTIL cond] after DO or LOOP.
template <class Node>
void parse_loop_condition(Parser& p, Node& n) {
  if (match_word(p, "while")) {
    n.cond_kind = LoopCond::WHILE;
  } else if (match_word(p, "until")) {
    n.cond_kind = LoopCond::UNTIL;
  } else {
    return;
  }
  n.condition = parse_expression(p);
}

// The relational operator after CASE IS ("=", "<>", "<", ">", "<=", ">="),
// or nullopt.
std::optional<BinOp> case_relation(const Token& t) {
  if (t.kind == T_EQ) return BinOp::EQ;
  if (t.kind != T_OP) return std::nullopt;
  static constexpr std::pair<std::string_view, BinOp> kRelations[] = {
      {"=", BinOp::EQ}, {"<>", BinOp::NE}, {"<", BinOp::LT}, {">", BinOp::GT}, {"<=", BinOp::LE}, {">=", BinOp::GE}};
  for (const auto& [text, op] : kRelations)
    if (text == t.text) return op;
  return std::nullopt;
}

// One item of a CASE: value | low TO high | IS op value. False after a message.
bool parse_case_item(Parser& p, CaseItem& item) {
  if (match_word(p, "is")) {
    const std::optional<BinOp> relation = case_relation(peek(p));
    if (!relation) {
      report("Expected relational operator after CASE IS");
      return false;
    }
    item.item_kind = CaseItemKind::IS;
    item.op = *relation;
    take(p);
    item.expr1 = parse_expression(p);
    return true;
  }
  item.expr1 = parse_expression(p);
  if (match_word(p, "to")) {
    item.item_kind = CaseItemKind::RANGE;
    item.expr2 = parse_expression(p);
  }
  return true;
}

}  // namespace

// IF cond THEN                          (block IF, closed by END IF)
// IF cond THEN label-or-line [ELSE ...]
// IF cond THEN stmt {: stmt} [ELSE ...]
StmtPtr parse_if(Parser& p, StmtKind kind) {
  const int32_t line = peek(p).line;
  take(p);
  auto node = make_stmt(kind, line);
  auto& n = node->as<IfStmt>();
  n.condition = parse_expression(p);
  if (!match_word(p, "then")) {
    report("Expected THEN after IF");
    return nullptr;
  }
  if (peek(p).kind == T_NEWLINE || peek(p).kind == T_EOF) return node;
  if (peek(p).kind == T_NUMBER || is_jump_label(p, true)) {
    n.then_label = word_of(peek(p));
    take(p);
  } else {
    n.then_block = parse_block(p);
    n.then_block->line = line;
  }
  if (match_word(p, "else")) n.else_part = parse_else_part(p, line);
  return node;
}

// ELSEIF cond THEN (what follows on the line is the next statement)
StmtPtr parse_elseif(Parser& p, StmtKind kind) {
  take(p);
  auto node = make_stmt(kind);
  node->as<ElseIfStmt>().condition = parse_expression(p);
  if (!match_word(p, "then")) {
    report("Expected THEN after ELSEIF");
    return nullptr;
  }
  return node;
}

// A statement of one word without fields (ELSE, ENDIF, WEND, END, CLS, ...).
StmtPtr parse_one_word(Parser& p, StmtKind kind) {
  take(p);
  return make_stmt(kind);
}

// END IF, END SELECT
StmtPtr parse_two_words(Parser& p, StmtKind kind) {
  take(p);
  take(p);
  return make_stmt(kind);
}

// FOR var = start TO limit [STEP step] | FOR var IN array[()]
StmtPtr parse_for(Parser& p, StmtKind) {
  take(p);
  if (peek(p).kind != T_IDENT) {
    report("Expected variable after FOR");
    return nullptr;
  }
  std::string var = word_of(peek(p));
  take(p);
  if (match_word(p, "in")) {
    if (peek(p).kind != T_IDENT) {
      report("Expected array name after IN");
      return nullptr;
    }
    auto node = make_stmt(StmtKind::FOR_IN);
    auto& n = node->as<ForInStmt>();
    n.var_name = std::move(var);
    n.array_name = word_of(peek(p));
    take(p);
    if (match(p, T_LPAREN)) expect(p, T_RPAREN);
    return node;
  }
  expect(p, T_EQ);
  auto node = make_stmt(StmtKind::FOR);
  auto& n = node->as<ForStmt>();
  n.var_name = std::move(var);
  n.start = parse_expression(p);
  if (!match_word(p, "to")) {
    report("Expected TO");
    return nullptr;
  }
  n.limit = parse_expression(p);
  n.step = match_word(p, "step") ? parse_expression(p) : make_number_node(1.0);
  return node;
}

// NEXT [var]: the variable is skipped, never compared with the FOR's.
StmtPtr parse_next(Parser& p, StmtKind kind) {
  take(p);
  if (peek(p).kind == T_IDENT && !is_reserved_word(peek(p).text)) take(p);
  return make_stmt(kind);
}

// WHILE cond
StmtPtr parse_while(Parser& p, StmtKind kind) {
  take(p);
  auto node = make_stmt(kind);
  node->as<WhileStmt>().condition = parse_expression(p);
  return node;
}

// DO [WHILE cond | UNTIL cond] | LOOP [WHILE cond | UNTIL cond]
StmtPtr parse_do_loop(Parser& p, StmtKind kind) {
  take(p);
  auto node = make_stmt(kind);
  if (kind == StmtKind::DO) {
    parse_loop_condition(p, node->as<DoStmt>());
  } else {
    parse_loop_condition(p, node->as<LoopStmt>());
  }
  return node;
}

// SELECT CASE selector
StmtPtr parse_select(Parser& p, StmtKind kind) {
  take(p);
  take(p);
  auto node = make_stmt(kind);
  node->as<SelectStmt>().selector = parse_expression(p);
  return node;
}

// CASE ELSE | CASE item {, item}; items past MAX_CASE_ITEMS stay for the caller.
StmtPtr parse_case(Parser& p, StmtKind kind) {
  take(p);
  auto node = make_stmt(kind);
  auto& n = node->as<CaseStmt>();
  if (match_word(p, "else")) {
    n.is_else = true;
    return node;
  }
  while (static_cast<int>(n.items.size()) < MAX_CASE_ITEMS) {
    CaseItem item;
    if (!parse_case_item(p, item)) return nullptr;
    n.items.push_back(std::move(item));
    if (!match(p, T_COMMA)) break;
  }
  return node;
}

// GOTO label-or-line | GOSUB label-or-line
StmtPtr parse_jump(Parser& p, StmtKind kind) {
  take(p);
  if (peek(p).kind != T_IDENT && peek(p).kind != T_NUMBER) {
    report(kind == StmtKind::GOTO ? "Expected label or line number after GOTO"
                                  : "Expected label or line number after GOSUB");
    return nullptr;
  }
  auto node = make_stmt(kind);
  node->as<JumpStmt>().label = word_of(peek(p));
  take(p);
  return node;
}

// RETURN [value]
StmtPtr parse_return(Parser& p, StmtKind kind) {
  take(p);
  auto node = make_stmt(kind);
  if (!at_statement_end(p)) node->as<ReturnStmt>().value = parse_expression(p);
  return node;
}

// EXIT SUB | EXIT FUNCTION | EXIT FOR | EXIT WHILE | EXIT DO
StmtPtr parse_exit(Parser& p, StmtKind) {
  const std::string what = lower_of(peek(p, 1));
  if (what == "sub" || what == "function") {
    take(p);
    take(p);
    auto node = make_stmt(StmtKind::EXIT_SUB);
    node->as<ExitSubStmt>().is_function = what == "function";
    return node;
  }
  if (what == "for" || what == "while" || what == "do") {
    take(p);
    take(p);
    return make_stmt(StmtKind::BREAK);
  }
  return nullptr;
}

// BREAK [n] | CONTINUE [n] | CYCLE [n] | SYSTEM [code] | SLEEP [n] (WAIT, PAUSE)
StmtPtr parse_optional_arg(Parser& p, StmtKind kind) {
  take(p);
  auto node = make_stmt(kind);
  if (!at_statement_end(p)) node->as<ArgumentStmt>().argument = parse_expression(p);
  return node;
}

}  // namespace tarvel::stmt_parse
