#pragma once
// Internal to the statement parsers: shared token helpers and the parse
// routine of each statement family. Each routine starts at the statement's
// first word and gets the kind its dispatch row names (routines that serve
// several words read the word themselves).

#include <string>
#include <string_view>

#include "ast/stmt.h"
#include "base/ascii.h"
#include "parser/parser.h"

namespace tarvel::stmt_parse {

using StmtParseFn = StmtPtr (*)(Parser&, StmtKind);

// ---- Token helpers ---------------------------------------------------------

// Advances past the current token.
inline void take(Parser& p) { ++p.pos; }
// The token's text trimmed of spaces, case kept.
inline std::string word_of(const Token& t) { return std::string(trim_spaces(t.text)); }
// The token's text trimmed and lower-cased.
inline std::string lower_of(const Token& t) { return lower_case(trim_spaces(t.text)); }
// True when the token is the word (a T_IDENT, any case).
inline bool is_word(const Token& t, std::string_view lowered) {
  return t.kind == T_IDENT && lower_of(t) == lowered;
}
// True at the end of a statement: a line end, a ':' or the end of the text.
inline bool at_statement_end(const Parser& p) {
  const TokenKind k = peek(p).kind;
  return k == T_NEWLINE || k == T_COLON || k == T_EOF;
}
// Prints one parse message on its own console line.
inline void report(std::string_view text) { print_parse_message(text); }
// Parses the optional subscripts "(i [, j])" after a target whose '(' has
// already been taken, then expects the ')'.
void parse_subscripts(Parser& p, ExprPtr& index1, ExprPtr& index2);
// Reads call arguments "e {, e}", keeping at most MAX_CALL_ARGS.
void parse_call_args(Parser& p, std::vector<ExprPtr>& args);

// ---- Declarations (parse_decl.cpp) ---------------------------------------
StmtPtr parse_type_block(Parser& p, StmtKind kind);
StmtPtr parse_procedure(Parser& p, StmtKind kind);
StmtPtr parse_local(Parser& p, StmtKind kind);
StmtPtr parse_dim(Parser& p, StmtKind kind);
StmtPtr parse_redim(Parser& p, StmtKind kind);
StmtPtr parse_erase(Parser& p, StmtKind kind);
StmtPtr parse_data(Parser& p, StmtKind kind);
StmtPtr parse_read(Parser& p, StmtKind kind);
StmtPtr parse_restore(Parser& p, StmtKind kind);

// ---- Control flow (parse_control.cpp) ------------------------------------
StmtPtr parse_if(Parser& p, StmtKind kind);
StmtPtr parse_elseif(Parser& p, StmtKind kind);
StmtPtr parse_one_word(Parser& p, StmtKind kind);   // ELSE, ENDIF, WEND, END, STOP, CLS, ...
StmtPtr parse_two_words(Parser& p, StmtKind kind);  // END IF, END SELECT
StmtPtr parse_for(Parser& p, StmtKind kind);
StmtPtr parse_next(Parser& p, StmtKind kind);
StmtPtr parse_while(Parser& p, StmtKind kind);
StmtPtr parse_do_loop(Parser& p, StmtKind kind);
StmtPtr parse_select(Parser& p, StmtKind kind);
StmtPtr parse_case(Parser& p, StmtKind kind);
StmtPtr parse_jump(Parser& p, StmtKind kind);
StmtPtr parse_return(Parser& p, StmtKind kind);
StmtPtr parse_exit(Parser& p, StmtKind kind);
StmtPtr parse_optional_arg(Parser& p, StmtKind kind);  // BREAK, CONTINUE, SYSTEM, SLEEP

// ---- Input/output and console (parse_io.cpp) -----------------------------
StmtPtr parse_print(Parser& p, StmtKind kind);
StmtPtr parse_input(Parser& p, StmtKind kind);
StmtPtr parse_open(Parser& p, StmtKind kind);
StmtPtr parse_close(Parser& p, StmtKind kind);
StmtPtr parse_file_op(Parser& p, StmtKind kind);
StmtPtr parse_alert(Parser& p, StmtKind kind);
StmtPtr parse_locate(Parser& p, StmtKind kind);
StmtPtr parse_arg_pair(Parser& p, StmtKind kind);  // COLOR, SOUND, PLAYSOUND

// ---- Assignments, calls, collections (parse_assign.cpp) ------------------
StmtPtr parse_substr_assign(Parser& p, StmtKind kind);
StmtPtr parse_call(Parser& p, StmtKind kind);
StmtPtr parse_assignment(Parser& p, StmtKind kind);
StmtPtr parse_inc_dec(Parser& p, StmtKind kind);
StmtPtr parse_swap(Parser& p, StmtKind kind);
StmtPtr parse_array_op(Parser& p, StmtKind kind);
StmtPtr parse_split(Parser& p, StmtKind kind);
StmtPtr parse_dict_op(Parser& p, StmtKind kind);
StmtPtr parse_mat_print(Parser& p, StmtKind kind);

}  // namespace tarvel::stmt_parse
