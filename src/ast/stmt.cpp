// Statement node construction and kind names.

#include "ast/stmt.h"

#include <array>
#include <utility>

namespace tarvel {

namespace {

// Number of StmtKind values, assigned or not (0-62).
constexpr int STMT_KIND_COUNT = 63;

// Names indexed by the kind's number; unassigned numbers are "?".
constexpr std::array<const char*, STMT_KIND_COUNT> KIND_NAMES = {
    "print",    "input",     "let",       "goto",     "if",        "end",        "gosub",
    "return",   "for",       "next",      "while",    "wend",      "elseif",     "else",
    "endif",    "?",         "?",         "inverse",  "normal",    "sleep",      "dim",
    "erase",    "swap",      "for_in",    "break",    "block",     "continue",   "alert",
    "do",       "loop",      "redim",     "array_op", "?",         "?",          "?",
    "?",        "inc_dec",   "split",     "stop",     "system",    "locate",     "color",
    "beep",     "sound",     "select",    "case",     "end_select", "playsound", "mat_print",
    "dict_op",  "open",      "close",     "file_op",  "substr_assign", "read",   "restore",
    "nop",      "dim_as",    "call",      "local",    "exit_sub",  "clear",      "cls",
};
// CLS is 62, so the table has 63 places. The "?" entries for unassigned numbers must stay, since
// removing one would shift every later name down by a place.
static_assert(static_cast<int>(StmtKind::CLS) == STMT_KIND_COUNT - 1);

constexpr std::array<std::string_view, 8> ASSIGN_OP_TEXTS = {"", "+=", "-=", "*=", "/=", "\\=", "^=", "&="};
// APPEND is 7, so eight texts are needed, in the enum's order: both lookups below turn a position
// into an operator or back by a plain cast.
static_assert(static_cast<size_t>(AssignOp::APPEND) + 1 == ASSIGN_OP_TEXTS.size());

// The fields struct that belongs to a kind.
StmtData data_for(StmtKind kind) {
  // Which alternative the node's variant holds is settled here, and as and known_as depend on it:
  // a kind mapped to the wrong struct makes as throw and known_as undefined. There is no default
  // label, so a compiler that warns about unhandled enumerators can point out a new kind.
  switch (kind) {
    case StmtKind::PRINT: return PrintStmt{};
    case StmtKind::INPUT: return InputStmt{};
    case StmtKind::LET: return LetStmt{};
    case StmtKind::GOTO:
    case StmtKind::GOSUB: return JumpStmt{};
    case StmtKind::IF: return IfStmt{};
    case StmtKind::RETURN: return ReturnStmt{};
    case StmtKind::FOR: return ForStmt{};
    case StmtKind::WHILE: return WhileStmt{};
    case StmtKind::WEND: return WendStmt{};
    case StmtKind::ELSEIF: return ElseIfStmt{};
    case StmtKind::ELSE: return ElseStmt{};
    // These five differ only in what the one expression means, so they share a layout; code that
    // reads the argument has to go by the node's kind.
    case StmtKind::SLEEP:
    case StmtKind::SYSTEM:
    case StmtKind::BREAK:
    case StmtKind::CONTINUE:
    case StmtKind::ALERT: return ArgumentStmt{};
    case StmtKind::DIM: return DimStmt{};
    case StmtKind::ERASE: return EraseStmt{};
    case StmtKind::SWAP: return SwapStmt{};
    case StmtKind::FOR_IN: return ForInStmt{};
    case StmtKind::BLOCK: return BlockStmt{};
    case StmtKind::DO: return DoStmt{};
    case StmtKind::LOOP: return LoopStmt{};
    case StmtKind::REDIM: return RedimStmt{};
    case StmtKind::ARRAY_OP: return ArrayOpStmt{};
    case StmtKind::LOCATE:
    case StmtKind::COLOR:
    case StmtKind::SOUND:
    case StmtKind::PLAYSOUND: return ConsoleStmt{};
    case StmtKind::INC_DEC: return IncDecStmt{};
    case StmtKind::SPLIT: return SplitStmt{};
    case StmtKind::SELECT: return SelectStmt{};
    case StmtKind::CASE: return CaseStmt{};
    case StmtKind::MAT_PRINT: return MatPrintStmt{};
    case StmtKind::DICT_OP: return DictOpStmt{};
    case StmtKind::OPEN: return OpenStmt{};
    case StmtKind::CLOSE: return CloseStmt{};
    case StmtKind::FILE_OP: return FileOpStmt{};
    case StmtKind::SUBSTR_ASSIGN: return SubstrAssignStmt{};
    case StmtKind::READ: return ReadStmt{};
    case StmtKind::RESTORE: return RestoreStmt{};
    case StmtKind::DIM_AS: return DimAsStmt{};
    case StmtKind::CALL: return CallStmt{};
    case StmtKind::LOCAL: return LocalStmt{};
    case StmtKind::EXIT_SUB: return ExitSubStmt{};
    // Listed one by one although the result equals the fallback below, which keeps the switch
    // complete over the named kinds.
    case StmtKind::END:
    case StmtKind::NEXT:
    case StmtKind::ENDIF:
    case StmtKind::INVERSE:
    case StmtKind::NORMAL:
    case StmtKind::BEEP:
    case StmtKind::STOP:
    case StmtKind::END_SELECT:
    case StmtKind::NOP:
    case StmtKind::CLEAR:
    case StmtKind::CLS: return NoFields{};
  }
  // Reached only by a number without an enumerator, such as 15 or 32.
  return NoFields{};
}

}  // namespace

// The enum has a fixed int32_t base, so a cast can produce any number. The range test comes before
// the conversion to size_t, where -1 would become a huge index; -1 and 63 both give "?", as does
// 15 from the table.
const char* stmt_kind_name(StmtKind kind) {
  const int number = static_cast<int>(kind);
  if (number < 0 || number >= STMT_KIND_COUNT) return "?";
  return KIND_NAMES[static_cast<size_t>(number)];
}

// Sets kind and data together, which keeps them matched; changing kind afterwards would leave the
// old struct in place. The executor stays null and next stays 0 until later stages fill them in.
StmtPtr make_stmt(StmtKind kind, int32_t line) {
  auto node = std::make_unique<StmtNode>();
  node->kind = kind;
  node->line = line;
  node->data = data_for(kind);
  return node;
}

// The index is not checked, so op must be one of the named enumerators.
std::string_view assign_op_text(AssignOp op) { return ASSIGN_OP_TEXTS[static_cast<size_t>(op)]; }

// Entry 0 belongs to SET, which is also the answer for no match, so the search can start at 1. For
// example "-=" is found at 2, which is SUB. A caller cannot tell an unknown text from a plain
// assignment by the result.
AssignOp assign_op_of(std::string_view text) {
  for (size_t k = 1; k < ASSIGN_OP_TEXTS.size(); ++k)
    if (ASSIGN_OP_TEXTS[k] == text) return static_cast<AssignOp>(k);
  return AssignOp::SET;
}

// The two enums number their operators differently, so a cast will not do: AssignOp::ADD is 1,
// which as a BinOp would be MUL. A caller has to handle SET before asking, because its result
// looks the same as that of APPEND.
BinOp compound_binop(AssignOp op) {
  switch (op) {
    case AssignOp::ADD: return BinOp::ADD;
    case AssignOp::SUB: return BinOp::SUB;
    case AssignOp::MUL: return BinOp::MUL;
    case AssignOp::DIV: return BinOp::DIV;
    case AssignOp::IDIV: return BinOp::IDIV;
    case AssignOp::POW: return BinOp::POW;
    case AssignOp::SET:
    case AssignOp::APPEND: break;
  }
  return BinOp::CONCAT;
}

}  // namespace tarvel
