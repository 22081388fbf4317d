// Statement dispatch on the first word, and the parse-time tables.

#include "parser/statements.h"

#include <array>
#include <string_view>

#include "base/ascii.h"
#include "parser/parse_tables.h"
#include "parser/stmt_parse.h"

namespace tarvel {

using namespace stmt_parse;

namespace {

// Single-line IFs and procedure definitions nest parse_statement calls;
// deeper nesting than this is rejected so no script can exhaust the stack.
constexpr int MAX_STATEMENT_NESTING = 200;

// Number of parse_statement calls now active. It is one counter for the whole process, not a field
// of Parser, so statements parsed through a second cursor while the first is still inside a
// statement add to the same total.
int statement_nesting = 0;

// What must hold, besides the first word, for a dispatch row to apply.
enum class Cond { NONE, NEXT_IF, NEXT_SELECT, NEXT_CASE, NEXT_PRINT, NEXT_LPAREN };

// One way a statement can begin. word and cond together choose the row; parse is then called with
// the cursor still on the first word and is handed kind. Aliases are separate rows with the same
// kind and routine: SLEEP, WAIT and PAUSE all give StmtKind::SLEEP, so the routine sees a
// difference only if it reads the word again.
struct DispatchRow {
  std::string_view word;  // lower-case first word
  // Tested only after word has matched, and looks just one token past the first word.
  Cond cond;
  StmtKind kind;          // the node kind this row builds (routines serving
                          // several kinds read the word themselves)
  StmtParseFn parse;
};

// The first matching row wins; a row whose condition fails lets the search
// go on down the table (END IF, END SELECT and plain END share a word).
constexpr std::array DISPATCH = {
    DispatchRow{"type", Cond::NONE, StmtKind::NOP, parse_type_block},
    DispatchRow{"sub", Cond::NONE, StmtKind::NOP, parse_procedure},
    DispatchRow{"function", Cond::NONE, StmtKind::NOP, parse_procedure},
    DispatchRow{"local", Cond::NONE, StmtKind::LOCAL, parse_local},
    DispatchRow{"data", Cond::NONE, StmtKind::NOP, parse_data},
    DispatchRow{"read", Cond::NONE, StmtKind::READ, parse_read},
    DispatchRow{"restore", Cond::NONE, StmtKind::RESTORE, parse_restore},
    DispatchRow{"print", Cond::NONE, StmtKind::PRINT, parse_print},
    DispatchRow{"input", Cond::NONE, StmtKind::INPUT, parse_input},
    DispatchRow{"line", Cond::NONE, StmtKind::INPUT, parse_input},
    DispatchRow{"open", Cond::NONE, StmtKind::OPEN, parse_open},
    DispatchRow{"close", Cond::NONE, StmtKind::CLOSE, parse_close},
    DispatchRow{"seek", Cond::NONE, StmtKind::FILE_OP, parse_file_op},
    DispatchRow{"kill", Cond::NONE, StmtKind::FILE_OP, parse_file_op},
    DispatchRow{"name", Cond::NONE, StmtKind::FILE_OP, parse_file_op},
    DispatchRow{"goto", Cond::NONE, StmtKind::GOTO, parse_jump},
    DispatchRow{"gosub", Cond::NONE, StmtKind::GOSUB, parse_jump},
    DispatchRow{"return", Cond::NONE, StmtKind::RETURN, parse_return},
    DispatchRow{"exit", Cond::NONE, StmtKind::EXIT_SUB, parse_exit},
    DispatchRow{"if", Cond::NONE, StmtKind::IF, parse_if},
    DispatchRow{"elseif", Cond::NONE, StmtKind::ELSEIF, parse_elseif},
    DispatchRow{"else", Cond::NONE, StmtKind::ELSE, parse_one_word},
    DispatchRow{"endif", Cond::NONE, StmtKind::ENDIF, parse_one_word},
    DispatchRow{"end", Cond::NEXT_IF, StmtKind::ENDIF, parse_two_words},
    DispatchRow{"select", Cond::NEXT_CASE, StmtKind::SELECT, parse_select},
    DispatchRow{"case", Cond::NONE, StmtKind::CASE, parse_case},
    DispatchRow{"endselect", Cond::NONE, StmtKind::END_SELECT, parse_one_word},
    DispatchRow{"endsel", Cond::NONE, StmtKind::END_SELECT, parse_one_word},
    DispatchRow{"end", Cond::NEXT_SELECT, StmtKind::END_SELECT, parse_two_words},
    DispatchRow{"for", Cond::NONE, StmtKind::FOR, parse_for},
    DispatchRow{"next", Cond::NONE, StmtKind::NEXT, parse_next},
    DispatchRow{"while", Cond::NONE, StmtKind::WHILE, parse_while},
    DispatchRow{"wend", Cond::NONE, StmtKind::WEND, parse_one_word},
    DispatchRow{"do", Cond::NONE, StmtKind::DO, parse_do_loop},
    DispatchRow{"loop", Cond::NONE, StmtKind::LOOP, parse_do_loop},
    DispatchRow{"break", Cond::NONE, StmtKind::BREAK, parse_optional_arg},
    DispatchRow{"continue", Cond::NONE, StmtKind::CONTINUE, parse_optional_arg},
    DispatchRow{"cycle", Cond::NONE, StmtKind::CONTINUE, parse_optional_arg},
    DispatchRow{"dim", Cond::NONE, StmtKind::DIM, parse_dim},
    DispatchRow{"redim", Cond::NONE, StmtKind::REDIM, parse_redim},
    DispatchRow{"erase", Cond::NONE, StmtKind::ERASE, parse_erase},
    DispatchRow{"swap", Cond::NONE, StmtKind::SWAP, parse_swap},
    DispatchRow{"push", Cond::NONE, StmtKind::ARRAY_OP, parse_array_op},
    DispatchRow{"append", Cond::NONE, StmtKind::ARRAY_OP, parse_array_op},
    DispatchRow{"pop", Cond::NONE, StmtKind::ARRAY_OP, parse_array_op},
    DispatchRow{"insert", Cond::NONE, StmtKind::ARRAY_OP, parse_array_op},
    DispatchRow{"delete", Cond::NONE, StmtKind::ARRAY_OP, parse_array_op},
    DispatchRow{"sort", Cond::NONE, StmtKind::ARRAY_OP, parse_array_op},
    DispatchRow{"reverse", Cond::NONE, StmtKind::ARRAY_OP, parse_array_op},
    DispatchRow{"inc", Cond::NONE, StmtKind::INC_DEC, parse_inc_dec},
    DispatchRow{"dec", Cond::NONE, StmtKind::INC_DEC, parse_inc_dec},
    DispatchRow{"split", Cond::NONE, StmtKind::SPLIT, parse_split},
    DispatchRow{"dict", Cond::NONE, StmtKind::DICT_OP, parse_dict_op},
    DispatchRow{"dset", Cond::NONE, StmtKind::DICT_OP, parse_dict_op},
    DispatchRow{"ddel", Cond::NONE, StmtKind::DICT_OP, parse_dict_op},
    DispatchRow{"keyremove", Cond::NONE, StmtKind::DICT_OP, parse_dict_op},
    DispatchRow{"dclear", Cond::NONE, StmtKind::DICT_OP, parse_dict_op},
    DispatchRow{"dkeys", Cond::NONE, StmtKind::DICT_OP, parse_dict_op},
    DispatchRow{"mat", Cond::NEXT_PRINT, StmtKind::MAT_PRINT, parse_mat_print},
    DispatchRow{"cls", Cond::NONE, StmtKind::CLS, parse_one_word},
    DispatchRow{"clear", Cond::NONE, StmtKind::CLEAR, parse_one_word},
    DispatchRow{"inverse", Cond::NONE, StmtKind::INVERSE, parse_one_word},
    DispatchRow{"normal", Cond::NONE, StmtKind::NORMAL, parse_one_word},
    DispatchRow{"beep", Cond::NONE, StmtKind::BEEP, parse_one_word},
    DispatchRow{"bell", Cond::NONE, StmtKind::BEEP, parse_one_word},
    DispatchRow{"stop", Cond::NONE, StmtKind::STOP, parse_one_word},
    DispatchRow{"end", Cond::NONE, StmtKind::END, parse_one_word},
    DispatchRow{"nop", Cond::NONE, StmtKind::NOP, parse_one_word},
    DispatchRow{"sleep", Cond::NONE, StmtKind::SLEEP, parse_optional_arg},
    DispatchRow{"wait", Cond::NONE, StmtKind::SLEEP, parse_optional_arg},
    DispatchRow{"pause", Cond::NONE, StmtKind::SLEEP, parse_optional_arg},
    DispatchRow{"alert", Cond::NONE, StmtKind::ALERT, parse_alert},
    DispatchRow{"system", Cond::NONE, StmtKind::SYSTEM, parse_optional_arg},
    DispatchRow{"locate", Cond::NONE, StmtKind::LOCATE, parse_locate},
    DispatchRow{"at", Cond::NONE, StmtKind::LOCATE, parse_locate},
    DispatchRow{"color", Cond::NONE, StmtKind::COLOR, parse_arg_pair},
    DispatchRow{"colour", Cond::NONE, StmtKind::COLOR, parse_arg_pair},
    DispatchRow{"sound", Cond::NONE, StmtKind::SOUND, parse_arg_pair},
    DispatchRow{"playsound", Cond::NONE, StmtKind::PLAYSOUND, parse_arg_pair},
    DispatchRow{"left$", Cond::NEXT_LPAREN, StmtKind::SUBSTR_ASSIGN, parse_substr_assign},
    DispatchRow{"mid$", Cond::NEXT_LPAREN, StmtKind::SUBSTR_ASSIGN, parse_substr_assign},
    DispatchRow{"right$", Cond::NEXT_LPAREN, StmtKind::SUBSTR_ASSIGN, parse_substr_assign},
};

// Decides between rows that share a first word by peeking at the next token. Nothing is consumed,
// so a failed condition leaves the cursor where the following rows expect it.
bool condition_holds(const Parser& p, Cond cond) {
  switch (cond) {
    case Cond::NONE: return true;
    case Cond::NEXT_IF: return lower_of(peek(p, 1)) == "if";
    case Cond::NEXT_SELECT: return lower_of(peek(p, 1)) == "select";
    case Cond::NEXT_CASE: return lower_of(peek(p, 1)) == "case";
    case Cond::NEXT_PRINT: return lower_of(peek(p, 1)) == "print";
    case Cond::NEXT_LPAREN: return peek(p, 1).kind == T_LPAREN;
  }
  // Each enumerator returns inside the switch, so this is reached only by a value outside the
  // enum; such a row would never match.
  return false;
}

// A token after the first word that makes the statement an assignment
// (or a name(args) call): =, op=, ++/--, ( or a field dot.
bool starts_assignment(const Token& t) {
  // An opening parenthesis cannot tell A(3) = 5 from a call FOO(3) with one token of lookahead, so
  // both count as assignments here and parse_assignment has to tell them apart.
  return t.kind == T_EQ || t.kind == T_COMPOUND || t.kind == T_INCDEC || t.kind == T_LPAREN ||
         (t.kind == T_OP && t.text == ".");
}

// Picks the parse routine in two stages: first the table, then the fallbacks for words without a
// matching row. Because the table comes first, a word with an unconditional row goes to its
// routine whatever follows it: NAME = 5 reaches parse_file_op, not parse_assignment.
StmtPtr dispatch(Parser& p) {
  // An owned lower-case copy, so the comparisons below do not depend on the token staying in the
  // stream.
  const std::string word = lower_of(peek(p));
  // Row order matters for END. With END SELECT the NEXT_IF row fails, the NEXT_SELECT row matches
  // and parse_two_words runs; a plain END fails both and falls to the unconditional row further
  // down. Moving that row above the other two would make it take END IF and END SELECT as well.
  for (const DispatchRow& row : DISPATCH) {
    if (row.word == word && condition_holds(p, row.cond)) return row.parse(p, row.kind);
  }
  // The last rows: CALL or an implicit SUB call, then the assignment family.
  const bool assigns = starts_assignment(peek(p, 1));
  // FOO 1, 2 becomes a call, since FOO has no row, is not reserved and is not followed by an
  // assignment token. LET X = 1 gets past this line only if "let" is a reserved word: the token
  // after LET is X, so assigns is false.
  if (word == "call" || (!is_reserved_word(word) && !assigns)) return parse_call(p, StmtKind::CALL);
  if (word == "let" || assigns) return parse_assignment(p, StmtKind::LET);
  // A reserved word with no matching row and no assignment token after it starts no statement; the
  // caller reports the error.
  return nullptr;
}

}  // namespace

// Compares exactly, without trimming or lowering, so the caller must pass the word already
// normalised. Other conditional rows count on the word alone: "mat" is true even though dispatch
// also wants PRINT after it.
bool is_statement_word(std::string_view lowered) {
  // These two have no row because dispatch handles them after the table, so they must be named
  // here.
  if (lowered == "call" || lowered == "let") return true;
  for (const DispatchRow& row : DISPATCH) {
    if (row.word == lowered && row.cond != Cond::NEXT_LPAREN) return true;
  }
  return false;
}

StmtPtr parse_statement(Parser& p) {
  if (peek(p).kind != T_IDENT) return nullptr;
  // Tested before the counter goes up: 200 calls may be active at once, and the 201st sees 200 and
  // is refused.
  if (statement_nesting >= MAX_STATEMENT_NESTING) {
    // Counted here: inside a THEN branch a failed statement is not counted.
    report("Statements nested too deeply");
    count_syntax_error();
    return nullptr;
  }
  // Read before dispatch moves the cursor, which may end on a later line.
  const int line = peek(p).line;
  // Counted down however dispatch ends (running out of memory unwinds it).
  struct Nesting {
    // Runs only once the limit test has passed, so a refused call leaves the counter unchanged.
    Nesting() { ++statement_nesting; }
    ~Nesting() { --statement_nesting; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
  } nesting;
  StmtPtr node = dispatch(p);
  // Replaces whatever line the parse routine stored, so a node carries the line of its first word.
  if (node) node->line = line;
  return node;
}

namespace stmt_parse {

// index2 is left as the caller passed it when there is no comma, and either index may be null
// after a bad expression. expect takes a token even when it is not the closing parenthesis, so the
// cursor moves on after that error too.
void parse_subscripts(Parser& p, ExprPtr& index1, ExprPtr& index2) {
  index1 = parse_expression(p);
  if (match(p, T_COMMA)) index2 = parse_expression(p);
  expect(p, T_RPAREN);
}

void parse_call_args(Parser& p, std::vector<ExprPtr>& args) {
  do {
    if (static_cast<int>(args.size()) < MAX_CALL_ARGS) args.push_back(parse_expression(p));
  } while (match(p, T_COMMA));
}

}  // namespace stmt_parse

// ---- Parse-time tables -------------------------------------------------------

TypeTable& type_table() {
  // Built on first use and then shared by all callers; the reference gives direct access to the
  // one table, so changes last until it is cleared.
  static TypeTable table;
  return table;
}

ProcTable& proc_table() {
  static ProcTable table;
  return table;
}

// Its size also gives DATA labels their positions: define_label adds it to the count from earlier
// entries, so clearing this list in the middle of a parse would shift later labels.
DataExprList& data_expr_list() {
  static DataExprList list;
  return list;
}

// The lookup expects a lowered key, so the name is trimmed and lowered here and callers may pass
// it as written.
int32_t find_type(std::string_view name) { return type_table().find_lowered(lower_case(trim_spaces(name))); }

int32_t find_proc(std::string_view name) { return proc_table().find_lowered(lower_case(trim_spaces(name))); }

// Run for a whole program only. parse_entry_from clears just the DATA list, which lets types and
// procedures from earlier entries survive. The DATA label table is not touched here;
// parse_program_from clears it separately.
void reset_parse_tables() {
  type_table().clear();
  proc_table().clear();
  data_expr_list().clear();
}

}  // namespace tarvel
