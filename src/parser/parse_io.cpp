// Input/output and console statements: PRINT, INPUT and LINE INPUT, OPEN,
// CLOSE, SEEK, KILL, NAME, ALERT, LOCATE, COLOR, SOUND and PLAYSOUND.

#include <string>

#include "parser/statements.h"
#include "parser/stmt_parse.h"

namespace tarvel::stmt_parse {

namespace {

// TAB(n), SPC(n), SPACE(n), COLOR(fg [, bg]) or COLOUR(...) at the cursor:
// parses the item and returns true; otherwise takes nothing.
bool parse_special_item(Parser& p, PrintItem& item) {
  if (peek(p).kind != T_IDENT || peek(p, 1).kind != T_LPAREN) return false;
  const std::string w = lower_of(peek(p));
  if (w == "tab") {
    item.is_tab = true;
  } else if (w == "spc" || w == "space") {
    item.is_spc = true;
  } else if (w == "color" || w == "colour") {
    item.is_color = true;
  } else {
    return false;
  }
  take(p);
  take(p);
  item.expr = parse_expression(p);
  if (item.is_color && match(p, T_COMMA)) item.expr2 = parse_expression(p);
  expect(p, T_RPAREN);
  return true;
}

// The print items and separators up to the end of the statement, the word
// ELSE (PRINT in a single-line IF branch) or MAX_PRINT_ITEMS items.
void parse_print_items(Parser& p, PrintStmt& n) {
  for (;;) {
    if (at_statement_end(p) || is_word(peek(p), "else")) return;
    if (static_cast<int>(n.items.size()) >= MAX_PRINT_ITEMS) return;
    PrintItem item;
    if (parse_special_item(p, item)) {
      n.items.push_back(std::move(item));
    } else if (peek(p).kind != T_SEMI && peek(p).kind != T_COMMA) {
      item.expr = parse_expression(p);
      n.items.push_back(std::move(item));
    }
    PrintSeparator sep;
    if (match(p, T_SEMI)) {
      sep = PrintSeparator::SEMI;
    } else if (match(p, T_COMMA)) {
      sep = PrintSeparator::COMMA;
    } else {
      n.trailing_separator = false;
      return;
    }
    // A separator without an item before it changes no item.
    if (!n.items.empty()) n.items.back().separator = sep;
    n.trailing_separator = true;
  }
}

// The variable names of INPUT: var {, var}; LINE INPUT takes one.
bool parse_input_vars(Parser& p, InputStmt& n) {
  while (peek(p).kind == T_IDENT) {
    if (static_cast<int>(n.var_names.size()) < MAX_INPUT_VARS) n.var_names.push_back(word_of(peek(p)));
    take(p);
    if (n.is_line || !match(p, T_COMMA)) return true;
  }
  report(n.channel   ? "Expected variable in INPUT #"
         : n.is_line ? "Expected string variable in LINE INPUT"
                     : "Expected variable in INPUT");
  return false;
}

bool is_open_mode(const std::string& w) {
  return w == "input" || w == "output" || w == "append" || w == "binary" || w == "random";
}

}  // namespace

// PRINT [#ch,] [USING fmt;] {item sep} [item]
StmtPtr parse_print(Parser& p, StmtKind kind) {
  take(p);
  auto node = make_stmt(kind);
  auto& n = node->as<PrintStmt>();
  if (match(p, T_HASH)) {
    n.channel = parse_expression(p);
    expect(p, T_COMMA);
  }
  if (match_word(p, "using")) {
    n.using_format = parse_expression(p);
    expect(p, T_SEMI);
  }
  parse_print_items(p, n);
  return node;
}

// INPUT [;] ["prompt" (;|,)] var {, var} | INPUT #ch, var {, var}
// LINE INPUT [;] ["prompt" (;|,)] var    | LINE INPUT #ch, var
StmtPtr parse_input(Parser& p, StmtKind kind) {
  const bool is_line = lower_of(peek(p)) == "line";
  take(p);
  if (is_line && !match_word(p, "input")) {
    report("Expected INPUT after LINE");
    return nullptr;
  }
  auto node = make_stmt(kind);
  auto& n = node->as<InputStmt>();
  n.is_line = is_line;
  if (match(p, T_HASH)) {
    n.channel = parse_expression(p);
    expect(p, T_COMMA);
    n.add_question = false;
  }
  if (match(p, T_SEMI)) n.keep_line = true;
  if (peek(p).kind == T_STRING) {
    n.prompt = peek(p).text;
    take(p);
    if (match(p, T_COMMA)) {
      n.add_question = false;
    } else if (match(p, T_SEMI)) {
      n.add_question = true;
    } else {
      report("Expected ; or , after INPUT prompt");
      return nullptr;
    }
  }
  if (!parse_input_vars(p, n)) return nullptr;
  return node;
}

// OPEN file FOR mode AS [#]ch
StmtPtr parse_open(Parser& p, StmtKind kind) {
  take(p);
  auto node = make_stmt(kind);
  auto& n = node->as<OpenStmt>();
  n.file_name = parse_expression(p);
  if (!match_word(p, "for")) {
    report("Expected FOR in OPEN statement");
    return nullptr;
  }
  const std::string mode = lower_of(peek(p));
  if (!is_open_mode(mode)) {
    report("Expected INPUT, OUTPUT or APPEND after FOR");
    return nullptr;
  }
  n.mode = mode;
  take(p);
  if (!match_word(p, "as")) {
    report("Expected AS in OPEN statement");
    return nullptr;
  }
  match(p, T_HASH);
  n.channel = parse_expression(p);
  return node;
}

// CLOSE [[#]ch {, [#]ch}]; no channel closes all.
StmtPtr parse_close(Parser& p, StmtKind kind) {
  take(p);
  auto node = make_stmt(kind);
  auto& channels = node->as<CloseStmt>().channels;
  if (at_statement_end(p)) return node;
  do {
    match(p, T_HASH);
    if (static_cast<int>(channels.size()) < MAX_CLOSE_CHANNELS) channels.push_back(parse_expression(p));
  } while (match(p, T_COMMA));
  return node;
}

// SEEK [#]ch, pos | KILL file | NAME old AS new
StmtPtr parse_file_op(Parser& p, StmtKind kind) {
  const std::string w = lower_of(peek(p));
  take(p);
  auto node = make_stmt(kind);
  auto& n = node->as<FileOpStmt>();
  if (w == "seek") {
    n.op = FileOp::SEEK;
    match(p, T_HASH);
    n.arg1 = parse_expression(p);
    expect(p, T_COMMA);
    n.arg2 = parse_expression(p);
  } else if (w == "kill") {
    n.op = FileOp::KILL;
    n.arg1 = parse_expression(p);
  } else {
    n.op = FileOp::NAME;
    n.arg1 = parse_expression(p);
    if (!match_word(p, "as")) {
      report("Expected AS in NAME statement");
      return nullptr;
    }
    n.arg2 = parse_expression(p);
  }
  return node;
}

// ALERT text (the argument is always parsed)
StmtPtr parse_alert(Parser& p, StmtKind kind) {
  take(p);
  auto node = make_stmt(kind);
  node->as<ArgumentStmt>().argument = parse_expression(p);
  return node;
}

// LOCATE row, col | LOCATE (row, col) | AT ...
StmtPtr parse_locate(Parser& p, StmtKind kind) {
  take(p);
  auto node = make_stmt(kind);
  auto& n = node->as<ConsoleStmt>();
  const bool parenthesised = match(p, T_LPAREN);
  n.arg1 = parse_expression(p);
  expect(p, T_COMMA);
  n.arg2 = parse_expression(p);
  if (parenthesised) expect(p, T_RPAREN);
  return node;
}

// COLOR fg [, bg] | SOUND freq, dur | PLAYSOUND file [, mode]
StmtPtr parse_arg_pair(Parser& p, StmtKind kind) {
  take(p);
  auto node = make_stmt(kind);
  auto& n = node->as<ConsoleStmt>();
  n.arg1 = parse_expression(p);
  if (kind == StmtKind::SOUND) {
    expect(p, T_COMMA);
    n.arg2 = parse_expression(p);
  } else if (match(p, T_COMMA)) {
    n.arg2 = parse_expression(p);
  }
  return node;
}

}  // namespace tarvel::stmt_parse
