// The program parse loop: statements, labels and line numbers, and the
// recovery after a statement that cannot be parsed.

#include "parser/program.h"

#include <string>

#include "ast/stmt.h"
#include "base/ascii.h"
#include "base/report.h"
#include "parser/parse_tables.h"
#include "parser/parser.h"
#include "parser/statements.h"

namespace tarvel {
namespace {

// Skips to the end of the line and takes the line end, so parsing resumes
// at the next line.
void skip_rest_of_line(Parser& p) {
  while (peek(p).kind != T_NEWLINE && peek(p).kind != T_EOF) ++p.pos;
  match(p, T_NEWLINE);
}

// DATA expressions that earlier entries of an interactive session collected
// before the text being parsed (0 for a script).
int32_t data_before_text = 0;

// label:  or a line number: names the index of the next statement, both for
// jumps (as written) and for RESTORE (lowercased, the DATA position).
void define_label(std::string_view label, const Program& program) {
  current_label_table()->set(label, program.count());
  data_label_table().set(lower_case(label),
                         data_before_text + static_cast<int32_t>(data_expr_list().size()));
}

// One statement starting with a word; on failure the error is reported with
// the statement's first token and the rest of the line is skipped.
void parse_one_statement(Parser& p, Program& program) {
  const int start = p.pos;
  const Token& first = peek(p);
  StmtPtr node = parse_statement(p);
  if (node) {
    if (node->line == 0) node->line = first.line;
    program.items.push_back(std::move(node));
    return;
  }
  // Located at the statement's start: the cursor may have left its line.
  report_error_at_line(first.line, "Syntax error near: '" + first.text + "'");
  count_syntax_error();
  if (p.pos == start) ++p.pos;
  skip_rest_of_line(p);
}

// program -> { [label | number] statement | separator }
std::unique_ptr<Program> parse_statements(Parser& p, LabelTable& labels) {
  auto program = std::make_unique<Program>();
  set_syntax_error_count(0);
  labels.clear();
  LabelTable* outer = current_label_table();
  set_current_label_table(&labels);
  set_message_cursor(&p);

  while (!p.tokens.past_end(p.pos)) {
    // Between statements nothing holds a token: the lines before this one
    // are done with (a message looks back along its own line only).
    p.tokens.forget_lines_before(p.pos);
    while (peek(p).kind == T_NEWLINE || peek(p).kind == T_COLON) ++p.pos;
    const Token& t = peek(p);
    if (t.kind == T_EOF) break;
    if (t.kind == T_LABEL || t.kind == T_NUMBER) {
      std::string_view label = trim_spaces(t.text);
      if (t.kind == T_LABEL && !label.empty() && label.back() == ':') label.remove_suffix(1);
      define_label(label, *program);
      ++p.pos;
    } else if (t.kind == T_IDENT) {
      parse_one_statement(p, *program);
    } else {
      report_syntax_error("Syntax error: unexpected token '" + t.text + "'");
      skip_rest_of_line(p);
    }
  }

  set_current_label_table(outer);
  set_message_cursor(nullptr);
  match_blocks(*program, labels);
  return program;
}

std::unique_ptr<Program> parse_program_from(Parser& p, LabelTable& labels) {
  reset_parse_tables();
  data_label_table().clear();
  data_before_text = 0;
  return parse_statements(p, labels);
}

std::unique_ptr<Program> parse_entry_from(Parser& p, LabelTable& labels, int32_t data_before) {
  data_expr_list().clear();
  data_before_text = data_before;
  std::unique_ptr<Program> program = parse_statements(p, labels);
  data_before_text = 0;
  return program;
}

}  // namespace

std::unique_ptr<Program> parse_program(const TokenList& tokens, LabelTable& labels) {
  Parser p(tokens);
  return parse_program_from(p, labels);
}

std::unique_ptr<Program> parse_program(std::string_view text, LabelTable& labels) {
  Parser p(text);
  return parse_program_from(p, labels);
}

std::unique_ptr<Program> parse_entry(std::string_view text, LabelTable& labels, int32_t data_before) {
  Parser p(text);
  return parse_entry_from(p, labels, data_before);
}

}  // namespace tarvel
