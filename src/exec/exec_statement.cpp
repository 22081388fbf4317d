// The statement dispatcher: one executor per statement kind, each handing
// the node's fields to the function of its statement family. A node keeps
// its executor once chosen, so running it is one indirect call.
#include "exec/exec_statement.h"

#include "exec/channels.h"
#include "exec/collection_statements.h"
#include "exec/console_statements.h"
#include "exec/exec_assign.h"
#include "exec/print_input.h"
#include "exec/runtime.h"

namespace tarvel {

namespace {

// A statement with fields T, run by its family's function.
template <class T, auto run>
bool with_fields(StmtNode& node) {
  // The node's payload is bound straight to the parameter of `run`, without a copy, so exec_if and
  // exec_block can take it non-const and change the node itself. The compiler checks that T suits
  // `run`, but nothing here checks that T suits the node's kind; the table below has to pair them
  // correctly.
  return run(node.as<T>());
}

// A statement without fields.
template <auto run>
bool without_fields(StmtNode&) {
  return run();
}

// Returning false sends the run on to the following statement.
bool no_effect(StmtNode&) { return false; }

// A LET's first run: once it has found the statement's form, a number-only
// store, and a store of a number-only value with a FUNCTION call, gets an
// executor of its own for the later runs.
bool first_let(StmtNode& node) {
  const LetStmt& s = node.as<LetStmt>();
  const bool jumped = exec_let(s);
  const StmtExecutor own = let_executor_of_form(s);
  node.exec = own ? own : &with_fields<LetStmt, exec_let>;
  s.number_store = own != nullptr && s.plain_store > 0;  // a store that calls no FUNCTION
  return jumped;
}

}  // namespace

StmtExecutor executor_for(StmtKind kind) {
  switch (kind) {
    case StmtKind::GOTO: return &with_fields<JumpStmt, exec_goto>;
    case StmtKind::IF: return &with_fields<IfStmt, exec_if>;
    case StmtKind::ELSEIF: return &with_fields<ElseIfStmt, exec_elseif>;
    case StmtKind::ELSE: return &no_effect;
    case StmtKind::ENDIF: return &no_effect;
    case StmtKind::BLOCK: return &with_fields<BlockStmt, exec_block>;
    case StmtKind::END: return &without_fields<exec_end>;
    case StmtKind::STOP: return &without_fields<exec_stop>;
    case StmtKind::GOSUB: return &with_fields<JumpStmt, exec_gosub>;
    case StmtKind::RETURN: return &with_fields<ReturnStmt, exec_return>;
    case StmtKind::SELECT: return &with_fields<SelectStmt, exec_select>;
    case StmtKind::CASE: return &with_fields<CaseStmt, exec_case>;
    case StmtKind::END_SELECT: return &without_fields<exec_end_select>;

    case StmtKind::FOR: return &with_fields<ForStmt, exec_for>;
    case StmtKind::NEXT: return &without_fields<exec_next>;
    case StmtKind::FOR_IN: return &with_fields<ForInStmt, exec_for_in>;
    case StmtKind::WHILE: return &with_fields<WhileStmt, exec_while>;
    case StmtKind::WEND: return &with_fields<WendStmt, exec_wend>;
    case StmtKind::DO: return &with_fields<DoStmt, exec_do>;
    case StmtKind::LOOP: return &with_fields<LoopStmt, exec_loop>;
    case StmtKind::BREAK: return &with_fields<ArgumentStmt, exec_break>;
    case StmtKind::CONTINUE: return &with_fields<ArgumentStmt, exec_continue>;

    case StmtKind::CALL: return &with_fields<CallStmt, exec_call>;
    case StmtKind::LOCAL: return &with_fields<LocalStmt, exec_local>;
    case StmtKind::EXIT_SUB: return &without_fields<exec_exit_sub>;

    case StmtKind::NOP: return &no_effect;

    case StmtKind::PRINT: return &with_fields<PrintStmt, exec_print>;
    case StmtKind::INPUT: return &with_fields<InputStmt, exec_input>;
    case StmtKind::LET: return &first_let;
    case StmtKind::INC_DEC: return &with_fields<IncDecStmt, exec_inc_dec>;
    case StmtKind::SWAP: return &with_fields<SwapStmt, exec_swap>;
    case StmtKind::SUBSTR_ASSIGN: return &with_fields<SubstrAssignStmt, exec_substr_assign>;
    case StmtKind::DIM_AS: return &with_fields<DimAsStmt, exec_dim_as>;

    case StmtKind::OPEN: return &with_fields<OpenStmt, exec_open>;
    case StmtKind::CLOSE: return &with_fields<CloseStmt, exec_close>;
    case StmtKind::FILE_OP: return &with_fields<FileOpStmt, exec_file_op>;

    // Arrays, DATA, collections and matrices.
    case StmtKind::DIM: return &with_fields<DimStmt, exec_dim>;
    case StmtKind::REDIM: return &with_fields<RedimStmt, exec_redim>;
    case StmtKind::ERASE: return &with_fields<EraseStmt, exec_erase>;
    case StmtKind::ARRAY_OP: return &with_fields<ArrayOpStmt, exec_array_op>;
    case StmtKind::SPLIT: return &with_fields<SplitStmt, exec_split>;
    case StmtKind::READ: return &with_fields<ReadStmt, exec_read>;
    case StmtKind::RESTORE: return &with_fields<RestoreStmt, exec_restore>;
    case StmtKind::DICT_OP: return &with_fields<DictOpStmt, exec_dict_op>;
    case StmtKind::MAT_PRINT: return &with_fields<MatPrintStmt, exec_mat_print>;

    case StmtKind::CLS: return &without_fields<exec_cls>;
    case StmtKind::LOCATE: return &with_fields<ConsoleStmt, exec_locate>;
    case StmtKind::COLOR: return &with_fields<ConsoleStmt, exec_color>;
    case StmtKind::INVERSE: return &without_fields<exec_inverse>;
    case StmtKind::NORMAL: return &without_fields<exec_normal>;
    case StmtKind::BEEP: return &without_fields<exec_beep>;
    case StmtKind::SOUND: return &with_fields<ConsoleStmt, exec_sound>;
    case StmtKind::SLEEP: return &with_fields<ArgumentStmt, exec_sleep>;
    case StmtKind::ALERT: return &with_fields<ArgumentStmt, exec_alert>;
    case StmtKind::PLAYSOUND: return &with_fields<ConsoleStmt, exec_playsound>;
    case StmtKind::SYSTEM: return [](StmtNode& node) -> bool { exec_system(node.as<ArgumentStmt>()); };
    case StmtKind::CLEAR: return &without_fields<exec_clear>;
  }
  return &no_effect;  // unassigned kind numbers have no effect
}

}  // namespace tarvel
