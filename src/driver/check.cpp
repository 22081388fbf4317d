// --check: parse without running, then warn about the traps a learner
// falls into without any message: a FUNCTION, SUB or array that a built-in
// of the same name hides (built-ins are looked up first), and a FOR whose
// start is already past its limit (the test is at NEXT, so the body runs
// once). The name traps are in check_names.cpp.

#include "driver/check.h"

#include <algorithm>
#include <optional>

#include "ast/stmt.h"
#include "base/ascii.h"
#include "base/report.h"
#include "driver/check_tokens.h"
#include "eval/builtins.h"
#include "eval/operator_rules.h"
#include "lexer/lexer.h"
#include "parser/parse_tables.h"
#include "parser/parser.h"
#include "parser/program.h"
#include "text/number_text.h"

namespace tarvel {
namespace {

// Calls fn on every statement of the program, including those of
// single-line IF branches.
template <class Fn>
void visit_statement(const StmtNode& node, Fn& fn) {
  fn(node);
  if (node.kind == StmtKind::IF) {
    const IfStmt& s = node.as<IfStmt>();
    if (s.then_block) visit_statement(*s.then_block, fn);
    if (s.else_part) visit_statement(*s.else_part, fn);
  } else if (node.kind == StmtKind::BLOCK) {
    for (const StmtPtr& inner : node.as<BlockStmt>().stmts)
      if (inner) visit_statement(*inner, fn);
  }
}

template <class Fn>
void visit_program(const Program& program, Fn& fn) {
  for (const StmtPtr& node : program.items)
    if (node) visit_statement(*node, fn);
}

// Every Program of the script: the main one and each procedure body.
template <class Fn>
void visit_all(const Program& main, Fn& fn) {
  visit_program(main, fn);
  const ProcTable& procs = proc_table();
  for (int32_t i = 0; i < procs.count(); ++i)
    if (procs[i].body) visit_program(*procs[i].body, fn);
}

bool hidden_by_builtin(std::string_view name) { return find_builtin(lower_case(name)) >= 0; }

std::string hidden_message(std::string_view what, std::string_view name) {
  return remark_text(Remark::HIDDEN_BY_BUILTIN, {what, name, lower_case(name)});
}

// The line of "SUB name" or "FUNCTION name" in the tokens.
int32_t definition_line(const TokenList& tokens, std::string_view lowered) {
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    const std::string w = lower_case(trim_spaces(tokens[i].text));
    if ((w == "sub" || w == "function") && lower_case(trim_spaces(tokens[i + 1].text)) == lowered)
      return tokens[i].line;
  }
  return 0;
}

void warn_hidden_procedures(const TokenList& tokens, std::vector<CheckWarning>& out) {
  const ProcTable& procs = proc_table();
  for (int32_t i = 0; i < procs.count(); ++i) {
    const ProcDef& def = procs[i];
    if (!hidden_by_builtin(def.name)) continue;
    out.push_back({definition_line(tokens, def.name),
                   hidden_message(def.is_function ? "FUNCTION" : "SUB", def.display_name)});
  }
}

void warn_hidden_arrays(const Program& main, std::vector<CheckWarning>& out) {
  auto check = [&](const StmtNode& node) {
    auto warn = [&](const std::string& name) {
      if (hidden_by_builtin(name)) out.push_back({node.line, hidden_message("array", name)});
    };
    if (node.kind == StmtKind::DIM) {
      for (const DimDecl& d : node.as<DimStmt>().decls) warn(d.array_name);
    } else if (node.kind == StmtKind::DIM_AS && node.as<DimAsStmt>().is_array) {
      warn(node.as<DimAsStmt>().var_name);
    }
  };
  visit_all(main, check);
}

// The value of an expression made of number literals, + - * / and unary
// minus (which the parser writes as 0 - x), by the operators' own rules;
// nullopt for anything else and for a division by 0, which is left to the
// run (it has a note of its own).
std::optional<double> literal_value(const ExprNode* e) {
  if (!e) return std::nullopt;
  if (e->kind == ExprKind::NUMBER) return e->number;
  if (e->kind != ExprKind::BINOP || e->chain > MAX_RECURSIVE_CHAIN) return std::nullopt;
  const bool folded = e->bop == BinOp::ADD || e->bop == BinOp::SUB || e->bop == BinOp::MUL || e->bop == BinOp::DIV;
  if (!folded) return std::nullopt;
  const auto left = literal_value(e->left.get());
  const auto right = literal_value(e->right.get());
  if (!left || !right || (e->bop == BinOp::DIV && *right == 0)) return std::nullopt;
  return number_rule(e->bop, *left, *right).value;
}

// FOR v = start TO limit [STEP step] with literal bounds: the loop ends at
// NEXT when step > 0 and v > limit, or step <= 0 and v < limit; before the
// first pass nothing is tested.
void warn_for_runs_once(const Program& main, std::vector<CheckWarning>& out) {
  auto check = [&](const StmtNode& node) {
    if (node.kind != StmtKind::FOR) return;
    const ForStmt& s = node.as<ForStmt>();
    const auto start = literal_value(s.start.get());
    const auto limit = literal_value(s.limit.get());
    const auto step = literal_value(s.step.get());
    if (!start || !limit || !step) return;
    const bool past = *step > 0 ? *start > *limit : *start < *limit;
    if (!past) return;
    out.push_back({node.line, remark_text(Remark::FOR_RUNS_ONCE,
                                          {s.var_name, number_to_text(*start),
                                           number_to_text(*limit)})});
  };
  visit_all(main, check);
}

}  // namespace

std::vector<CheckWarning> find_traps(std::string_view text, const TokenList& tokens,
                                     const Program& main) {
  std::vector<CheckWarning> out;
  const ScriptView view = view_script(tokens, text);
  warn_hidden_procedures(tokens, out);
  warn_hidden_arrays(main, out);
  find_name_traps(view, out);
  find_text_traps(view, out);
  find_call_traps(view, out);
  find_flow_traps(view, out);
  find_print_traps(view, out);
  find_effect_traps(view, out);
  warn_for_runs_once(main, out);
  std::stable_sort(out.begin(), out.end(),
                   [](const CheckWarning& a, const CheckWarning& b) { return a.line < b.line; });
  // A trap written twice on one line is told once.
  out.erase(std::unique(out.begin(), out.end(),
                        [](const CheckWarning& a, const CheckWarning& b) {
                          return a.line == b.line && a.text == b.text;
                        }),
            out.end());
  return out;
}

int32_t check_script(const ExpandedScript& script) {
  set_diagnostic_source_map(&script.map);
  LabelTable labels;
  const std::unique_ptr<Program> program = parse_program(std::string_view(script.text), labels);
  const int32_t errors = syntax_error_count();
  const TokenList tokens = tokenize(script.text);  // the traps look at the tokens as written
  const std::vector<CheckWarning> warnings = find_traps(script.text, tokens, *program);
  for (const CheckWarning& w : warnings) write_remark_text(w.line, RemarkKind::WARNING, w.text);
  const std::string file = script.map.files.empty() ? std::string() : script.map.files[0];
  if (!remarks_off)
    write_located_note(0, file + ": " + std::to_string(errors) + " syntax error(s), " +
                              std::to_string(warnings.size()) + " warning(s)");
  data_expr_list().clear();
  reset_parse_tables();
  set_diagnostic_source_map(nullptr);
  return errors;
}

}  // namespace tarvel
