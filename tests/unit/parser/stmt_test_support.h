#pragma once
// Shared fixture of the statement parser tests: parses a script text into a
// Program and keeps the console messages and the syntax-error count.

#include <memory>
#include <string>
#include <string_view>

#include "ast/stmt.h"
#include "lexer/lexer.h"
#include "parser/parser.h"
#include "parser/program.h"
#include "platform/platform.h"

namespace tarvel::test {

struct Parsed {
  TokenList tokens;
  LabelTable labels;
  std::unique_ptr<Program> program;
  std::string messages;  // console output, one "\n" per line
  int errors = 0;

  int count() const { return program->count(); }
  StmtNode& at(int i) { return (*program)[i]; }
  template <class T>
  T& as(int i) { return at(i).as<T>(); }
};

inline Parsed parse_text(std::string_view text) {
  Parsed r;
  r.tokens = tokenize(text);
  platform::recording_console_start();
  r.program = parse_program(r.tokens, r.labels);
  r.messages = platform::recording_console_take();
  platform::recording_console_stop();
  r.errors = syntax_error_count();
  return r;
}

// A short textual picture of an expression, for comparing trees:
// numbers as written by %g, names as they are, binops as (op a b),
// calls as name[a, b], null as "null".
inline std::string show(const ExprNode* e) {
  if (!e) return "null";
  switch (e->kind) {
    case ExprKind::NUMBER: {
      std::string s = std::to_string(e->number);
      s.erase(s.find_last_not_of('0') + 1);
      if (s.back() == '.') s.pop_back();
      return s;
    }
    case ExprKind::STRING: return "\"" + e->text() + "\"";
    case ExprKind::IDENT: return e->name;
    case ExprKind::BINOP:
      return "(" + std::string(binop_text(e->bop)) + " " + (e->left ? show(e->left.get()) + " " : "") + show(e->right.get()) + ")";
    case ExprKind::CALL_INDEX: {
      std::string s = e->name.str() + "[";
      for (size_t i = 0; i < e->args.size(); ++i) s += (i ? ", " : "") + show(e->args[i].get());
      return s + "]";
    }
    case ExprKind::BOOLEAN: return e->boolean ? "true" : "false";
    case ExprKind::IMAGINARY: return "imag";
    case ExprKind::RATIONAL: return "rational";
  }
  return "?";
}
inline std::string show(const ExprPtr& e) { return show(e.get()); }

// The kinds of a program's statements, space separated ("let print goto").
inline std::string kinds(const Program& program) {
  std::string s;
  for (const auto& node : program.items) s += (s.empty() ? "" : " ") + std::string(stmt_kind_name(node->kind));
  return s;
}

}  // namespace tarvel::test
