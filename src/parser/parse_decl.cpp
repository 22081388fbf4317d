// Declaration statements: TYPE blocks, SUB and FUNCTION definitions, LOCAL,
// DIM, REDIM, ERASE, DATA, READ and RESTORE.

#include <memory>
#include <string>

#include "base/ascii.h"
#include "parser/parse_tables.h"
#include "parser/program.h"
#include "parser/statements.h"
#include "parser/stmt_parse.h"

namespace tarvel::stmt_parse {

namespace {

// Skips the separators between the lines of a block.
void skip_separators(Parser& p) {
  while (peek(p).kind == T_NEWLINE || peek(p).kind == T_COLON) take(p);
}

// Skips to the end of the line (not taking the line end).
void skip_rest_of_line(Parser& p) {
  while (peek(p).kind != T_NEWLINE && peek(p).kind != T_EOF) take(p);
}

// True (and the words taken) at the block's closer: the one word `joined`
// ("endtype"), or END followed by `second` ("type").
bool take_block_end(Parser& p, std::string_view joined, std::string_view second) {
  const std::string w = lower_of(peek(p));
  if (w == joined) {
    take(p);
    return true;
  }
  if (w == "end" && lower_of(peek(p, 1)) == second) {
    take(p);
    take(p);
    return true;
  }
  return false;
}

// field [AS type]: a string field when the name ends in $ or the type is STRING.
TypeField parse_type_field(Parser& p) {
  TypeField field;
  field.field_name = word_of(peek(p));
  take(p);
  field.is_string = field.field_name.ends_with('$');
  if (match_word(p, "as")) {
    const bool string_type = lower_of(peek(p)) == "string";
    take(p);
    if (string_type) {
      field.is_string = true;
      if (!field.field_name.ends_with('$')) field.field_name += '$';
    }
  }
  field.default_text = field.is_string ? "" : "0";
  return field;
}

// (param {, param}) with param = [BYREF | BYVAL] name [AS type]; the '(' is
// taken. Returns false (after the message) on a missing parameter name.
bool parse_params(Parser& p, ProcDef& def) {
  if (peek(p).kind != T_RPAREN) {
    do {
      ProcParam param;
      param.is_byref = match_word(p, "byref");
      if (!param.is_byref) match_word(p, "byval");
      if (peek(p).kind != T_IDENT) {
        report("Expected parameter name in " + def.display_name);
        return false;
      }
      param.param_name = word_of(peek(p));
      take(p);
      if (match_word(p, "as")) take(p);
      if (def.param_count() < MAX_PROC_PARAMS) def.params.push_back(std::move(param));
    } while (match(p, T_COMMA));
  }
  expect(p, T_RPAREN);
  return true;
}

// The body of a definition up to END SUB / END FUNCTION, with labels going
// to the procedure's own table. Returns false at the end of the text.
bool parse_body(Parser& p, ProcDef& def, const std::string& keyword) {
  const std::string lowered = def.is_function ? "function" : "sub";
  const std::string joined = "end" + lowered;
  for (;;) {
    skip_separators(p);
    const Token& t = peek(p);
    if (t.kind == T_EOF) {
      report("Unterminated " + keyword + ": " + def.display_name);
      return false;
    }
    if (take_block_end(p, joined, lowered)) return true;
    if (t.kind == T_LABEL) {
      std::string label = word_of(t);
      if (label.ends_with(':')) label.pop_back();
      def.labels->set(label, def.body->count());
      take(p);
      continue;
    }
    if (StmtPtr node = parse_statement(p)) {
      def.body->items.push_back(std::move(node));
    } else {
      // Inside a body only the count is added; line numbers are no labels here.
      count_syntax_error();
      skip_rest_of_line(p);
    }
  }
}

// name(bounds) with bounds = [u1 | l1 TO u1] [, u2 | l2 TO u2]; the name is
// taken. Fills the bounds of the declaration.
void parse_dim_bounds(Parser& p, DimDecl& decl) {
  expect(p, T_LPAREN);
  if (match(p, T_RPAREN)) return;
  ExprPtr first = parse_expression(p);
  if (match_word(p, "to")) {
    decl.lower1 = std::move(first);
    decl.upper1 = parse_expression(p);
  } else {
    decl.upper1 = std::move(first);
  }
  if (match(p, T_COMMA)) {
    ExprPtr second = parse_expression(p);
    if (match_word(p, "to")) {
      decl.lower2 = std::move(second);
      decl.upper2 = parse_expression(p);
    } else {
      decl.upper2 = std::move(second);
    }
  }
  expect(p, T_RPAREN);
}

// = { value {, value} } after a declaration; false after a message.
bool parse_dim_initializer(Parser& p, DimDecl& decl) {
  if (decl.upper2) {
    report("Initializer list {...} only supported for 1D arrays");
    return false;
  }
  if (peek(p).kind != T_LBRACE) {
    report("Expected '{' after '=' in DIM");
    return false;
  }
  take(p);
  if (match(p, T_RBRACE)) return true;
  do {
    if (static_cast<int>(decl.init_values.size()) < MAX_DIM_INIT_VALUES) {
      decl.init_values.push_back(parse_expression(p));
    }
  } while (match(p, T_COMMA));
  expect(p, T_RBRACE);
  return true;
}

// DIM name AS type: the scalar form; the cursor is on the name.
StmtPtr parse_dim_scalar(Parser& p) {
  auto node = make_stmt(StmtKind::DIM_AS);
  auto& d = node->as<DimAsStmt>();
  d.var_name = word_of(peek(p));
  take(p);
  take(p);  // AS
  const std::string type = lower_of(peek(p));
  take(p);
  d.type_name = find_type(type) >= 0 ? type : "__prim_" + type;
  return node;
}

// a(bounds) AS usertype: the declaration becomes the whole statement.
StmtPtr dim_as_user_type(Parser& p, DimDecl& decl) {
  const std::string type = lower_of(peek(p));
  take(p);
  if (find_type(type) < 0) {
    report("Unknown TYPE in DIM: " + type);
    return nullptr;
  }
  auto node = make_stmt(StmtKind::DIM_AS);
  auto& d = node->as<DimAsStmt>();
  d.var_name = decl.array_name;
  d.type_name = type;
  d.is_array = true;
  d.lower1 = std::move(decl.lower1);
  d.upper1 = std::move(decl.upper1);
  return node;
}

}  // namespace

// TYPE name / field [AS type] ... / END TYPE: registers the TYPE.
StmtPtr parse_type_block(Parser& p, StmtKind) {
  take(p);
  if (peek(p).kind != T_IDENT) {
    report("Expected type name after TYPE");
    return nullptr;
  }
  auto def = std::make_unique<TypeDef>();
  def->name = lower_of(peek(p));
  take(p);
  for (;;) {
    skip_separators(p);
    if (peek(p).kind == T_EOF) {
      report("Unterminated TYPE block: " + def->name);
      return nullptr;
    }
    if (take_block_end(p, "endtype", "type")) break;
    if (peek(p).kind != T_IDENT) {
      report("Expected field name in TYPE " + def->name);
      return nullptr;
    }
    TypeField field = parse_type_field(p);
    if (def->field_count() < MAX_TYPE_FIELDS) def->fields.push_back(std::move(field));
  }
  type_table().add(std::move(def));
  return make_stmt(StmtKind::NOP);
}

// SUB name [(params)] ... END SUB | FUNCTION name [(params)] [AS type] ...
// END FUNCTION: registers the procedure with its block-matched body. The
// entry is added once the definition is complete, so a definition nested in
// another body gets its own entry.
StmtPtr parse_procedure(Parser& p, StmtKind) {
  const std::string keyword = upper_case(lower_of(peek(p)));
  auto def = std::make_unique<ProcDef>();
  def->is_function = keyword == "FUNCTION";
  take(p);
  if (peek(p).kind != T_IDENT) {
    report("Expected procedure name after " + keyword);
    return nullptr;
  }
  def->display_name = word_of(peek(p));
  def->name = lower_of(peek(p));
  def->labels = std::make_unique<LabelTable>();
  def->body = std::make_unique<Program>();
  take(p);
  if (match(p, T_LPAREN) && !parse_params(p, *def)) return nullptr;
  if (def->is_function && match_word(p, "as")) take(p);

  LabelTable* enclosing = current_label_table();
  set_current_label_table(def->labels.get());
  const bool closed = parse_body(p, *def, keyword);
  set_current_label_table(enclosing);
  if (!closed) return nullptr;
  match_blocks(*def->body, *def->labels);
  proc_table().add(std::move(def));
  return make_stmt(StmtKind::NOP);
}

// LOCAL name [AS type] {, name [AS type]}
StmtPtr parse_local(Parser& p, StmtKind kind) {
  take(p);
  auto node = make_stmt(kind);
  auto& names = node->as<LocalStmt>().names;
  do {
    if (peek(p).kind != T_IDENT) {
      report("Expected variable name after LOCAL");
      return nullptr;
    }
    if (static_cast<int>(names.size()) < MAX_LOCAL_NAMES) names.push_back(word_of(peek(p)));
    take(p);
    if (match_word(p, "as")) take(p);
  } while (match(p, T_COMMA));
  return node;
}

// DIM name AS type | DIM a(bounds) [= {values}] {, b(bounds) [= {values}]} |
// DIM a(bounds) AS usertype
StmtPtr parse_dim(Parser& p, StmtKind kind) {
  take(p);
  if (peek(p).kind == T_IDENT && lower_of(peek(p, 1)) == "as") return parse_dim_scalar(p);
  auto node = make_stmt(kind);
  auto& decls = node->as<DimStmt>().decls;
  do {
    if (peek(p).kind != T_IDENT) {
      report("Expected array name after DIM");
      return nullptr;
    }
    DimDecl decl;
    decl.array_name = word_of(peek(p));
    take(p);
    parse_dim_bounds(p, decl);
    if (match_word(p, "as")) return dim_as_user_type(p, decl);
    if (static_cast<int>(decls.size()) >= MAX_DIM_DECLS) {
      report("Too many arrays in DIM");
      return nullptr;
    }
    decls.push_back(std::move(decl));
    if (match(p, T_EQ) && !parse_dim_initializer(p, decls.back())) return nullptr;
  } while (match(p, T_COMMA));
  return node;
}

// REDIM [PRESERVE] a(u1 [, u2])
StmtPtr parse_redim(Parser& p, StmtKind kind) {
  take(p);
  auto node = make_stmt(kind);
  auto& r = node->as<RedimStmt>();
  r.preserve = match_word(p, "preserve");
  if (peek(p).kind != T_IDENT) {
    report("Expected array name after REDIM");
    return nullptr;
  }
  r.array_name = word_of(peek(p));
  take(p);
  expect(p, T_LPAREN);
  parse_subscripts(p, r.dim1, r.dim2);
  return node;
}

// ERASE a[()] {, b[()]}
StmtPtr parse_erase(Parser& p, StmtKind kind) {
  take(p);
  auto node = make_stmt(kind);
  auto& names = node->as<EraseStmt>().array_names;
  while (peek(p).kind == T_IDENT) {
    if (static_cast<int>(names.size()) >= MAX_ERASE_NAMES) {
      report("Too many arrays in ERASE");
      return nullptr;
    }
    names.push_back(word_of(peek(p)));
    take(p);
    if (match(p, T_LPAREN)) expect(p, T_RPAREN);
    if (!match(p, T_COMMA)) return node;
  }
  report("Expected array name after ERASE");
  return nullptr;
}

// DATA expr {, expr}: the expressions join the DATA list in source order.
StmtPtr parse_data(Parser& p, StmtKind) {
  take(p);
  do {
    data_expr_list().push_back(parse_expression(p));
  } while (match(p, T_COMMA));
  return make_stmt(StmtKind::NOP);
}

// READ target {, target} with target = name[(i [, j])][.field]
StmtPtr parse_read(Parser& p, StmtKind kind) {
  take(p);
  auto node = make_stmt(kind);
  auto& targets = node->as<ReadStmt>().targets;
  while (peek(p).kind == T_IDENT) {
    ReadTarget target;
    target.name = word_of(peek(p));
    take(p);
    if (match(p, T_LPAREN)) parse_subscripts(p, target.index1, target.index2);
    if (peek(p).kind == T_OP && peek(p).text == ".") {
      take(p);
      if (peek(p).kind != T_IDENT) {
        report("Expected field name after '.' in READ");
        return nullptr;
      }
      target.name += "." + word_of(peek(p));
      take(p);
    }
    if (static_cast<int>(targets.size()) < MAX_READ_TARGETS) targets.push_back(std::move(target));
    if (!match(p, T_COMMA)) return node;
  }
  report("Expected variable in READ");
  return nullptr;
}

// RESTORE [label | line number]
StmtPtr parse_restore(Parser& p, StmtKind kind) {
  take(p);
  auto node = make_stmt(kind);
  if (peek(p).kind == T_IDENT || peek(p).kind == T_NUMBER) {
    node->as<RestoreStmt>().label = lower_of(peek(p));
    take(p);
  }
  return node;
}

}  // namespace tarvel::stmt_parse
