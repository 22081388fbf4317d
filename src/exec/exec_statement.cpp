// The statement dispatcher: one case per statement kind, each handing the
// node's fields to the function of its statement family.
#include "exec/exec_statement.h"

#include "exec/channels.h"
#include "exec/collection_statements.h"
#include "exec/console_statements.h"
#include "exec/exec_assign.h"
#include "exec/print_input.h"
#include "exec/runtime.h"

namespace tarvel {

bool exec_statement(StmtNode& node) {
  switch (node.kind) {
    case StmtKind::GOTO: return exec_goto(node.as<JumpStmt>());
    case StmtKind::IF: return exec_if(node.as<IfStmt>());
    case StmtKind::ELSEIF: return exec_elseif(node.as<ElseIfStmt>());
    case StmtKind::ELSE: return false;
    case StmtKind::ENDIF: return false;
    case StmtKind::BLOCK: return exec_block(node.as<BlockStmt>());
    case StmtKind::END: return exec_end();
    case StmtKind::STOP: return exec_stop();
    case StmtKind::GOSUB: return exec_gosub(node.as<JumpStmt>());
    case StmtKind::RETURN: return exec_return(node.as<ReturnStmt>());
    case StmtKind::SELECT: return exec_select(node.as<SelectStmt>());
    case StmtKind::CASE: return exec_case(node.as<CaseStmt>());
    case StmtKind::END_SELECT: return exec_end_select();

    case StmtKind::FOR: return exec_for(node.as<ForStmt>());
    case StmtKind::NEXT: return exec_next();
    case StmtKind::FOR_IN: return exec_for_in(node.as<ForInStmt>());
    case StmtKind::WHILE: return exec_while(node.as<WhileStmt>());
    case StmtKind::WEND: return exec_wend(node.as<WendStmt>());
    case StmtKind::DO: return exec_do(node.as<DoStmt>());
    case StmtKind::LOOP: return exec_loop(node.as<LoopStmt>());
    case StmtKind::BREAK: return exec_break(node.as<ArgumentStmt>());
    case StmtKind::CONTINUE: return exec_continue(node.as<ArgumentStmt>());

    case StmtKind::CALL: return exec_call(node.as<CallStmt>());
    case StmtKind::LOCAL: return exec_local(node.as<LocalStmt>());
    case StmtKind::EXIT_SUB: return exec_exit_sub();

    case StmtKind::NOP: return false;

    case StmtKind::PRINT: return exec_print(node.as<PrintStmt>());
    case StmtKind::INPUT: return exec_input(node.as<InputStmt>());
    case StmtKind::LET: return exec_let(node.as<LetStmt>());
    case StmtKind::INC_DEC: return exec_inc_dec(node.as<IncDecStmt>());
    case StmtKind::SWAP: return exec_swap(node.as<SwapStmt>());
    case StmtKind::SUBSTR_ASSIGN: return exec_substr_assign(node.as<SubstrAssignStmt>());
    case StmtKind::DIM_AS: return exec_dim_as(node.as<DimAsStmt>());

    case StmtKind::OPEN: return exec_open(node.as<OpenStmt>());
    case StmtKind::CLOSE: return exec_close(node.as<CloseStmt>());
    case StmtKind::FILE_OP: return exec_file_op(node.as<FileOpStmt>());

    // Arrays, DATA, collections and matrices.
    case StmtKind::DIM: return exec_dim(node.as<DimStmt>());
    case StmtKind::REDIM: return exec_redim(node.as<RedimStmt>());
    case StmtKind::ERASE: return exec_erase(node.as<EraseStmt>());
    case StmtKind::ARRAY_OP: return exec_array_op(node.as<ArrayOpStmt>());
    case StmtKind::SPLIT: return exec_split(node.as<SplitStmt>());
    case StmtKind::READ: return exec_read(node.as<ReadStmt>());
    case StmtKind::RESTORE: return exec_restore(node.as<RestoreStmt>());
    case StmtKind::DICT_OP: return exec_dict_op(node.as<DictOpStmt>());
    case StmtKind::MAT_PRINT: return exec_mat_print(node.as<MatPrintStmt>());

    case StmtKind::CLS: return exec_cls();
    case StmtKind::LOCATE: return exec_locate(node.as<ConsoleStmt>());
    case StmtKind::COLOR: return exec_color(node.as<ConsoleStmt>());
    case StmtKind::INVERSE: return exec_inverse();
    case StmtKind::NORMAL: return exec_normal();
    case StmtKind::BEEP: return exec_beep();
    case StmtKind::SOUND: return exec_sound(node.as<ConsoleStmt>());
    case StmtKind::SLEEP: return exec_sleep(node.as<ArgumentStmt>());
    case StmtKind::ALERT: return exec_alert(node.as<ArgumentStmt>());
    case StmtKind::PLAYSOUND: return exec_playsound(node.as<ConsoleStmt>());
    case StmtKind::SYSTEM: exec_system(node.as<ArgumentStmt>());
    case StmtKind::CLEAR: return exec_clear();
  }
  return false;  // unassigned kind numbers have no effect
}

}  // namespace tarvel
