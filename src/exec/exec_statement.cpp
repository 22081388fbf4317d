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

StmtExecutor executor_for(StmtKind kind) {
  switch (kind) {
    case StmtKind::GOTO: return [](StmtNode& node) { return exec_goto(node.as<JumpStmt>()); };
    case StmtKind::IF: return [](StmtNode& node) { return exec_if(node.as<IfStmt>()); };
    case StmtKind::ELSEIF: return [](StmtNode& node) { return exec_elseif(node.as<ElseIfStmt>()); };
    case StmtKind::ELSE: return [](StmtNode&) { return false; };
    case StmtKind::ENDIF: return [](StmtNode&) { return false; };
    case StmtKind::BLOCK: return [](StmtNode& node) { return exec_block(node.as<BlockStmt>()); };
    case StmtKind::END: return [](StmtNode&) { return exec_end(); };
    case StmtKind::STOP: return [](StmtNode&) { return exec_stop(); };
    case StmtKind::GOSUB: return [](StmtNode& node) { return exec_gosub(node.as<JumpStmt>()); };
    case StmtKind::RETURN: return [](StmtNode& node) { return exec_return(node.as<ReturnStmt>()); };
    case StmtKind::SELECT: return [](StmtNode& node) { return exec_select(node.as<SelectStmt>()); };
    case StmtKind::CASE: return [](StmtNode& node) { return exec_case(node.as<CaseStmt>()); };
    case StmtKind::END_SELECT: return [](StmtNode&) { return exec_end_select(); };

    case StmtKind::FOR: return [](StmtNode& node) { return exec_for(node.as<ForStmt>()); };
    case StmtKind::NEXT: return [](StmtNode&) { return exec_next(); };
    case StmtKind::FOR_IN: return [](StmtNode& node) { return exec_for_in(node.as<ForInStmt>()); };
    case StmtKind::WHILE: return [](StmtNode& node) { return exec_while(node.as<WhileStmt>()); };
    case StmtKind::WEND: return [](StmtNode& node) { return exec_wend(node.as<WendStmt>()); };
    case StmtKind::DO: return [](StmtNode& node) { return exec_do(node.as<DoStmt>()); };
    case StmtKind::LOOP: return [](StmtNode& node) { return exec_loop(node.as<LoopStmt>()); };
    case StmtKind::BREAK: return [](StmtNode& node) { return exec_break(node.as<ArgumentStmt>()); };
    case StmtKind::CONTINUE: return [](StmtNode& node) { return exec_continue(node.as<ArgumentStmt>()); };

    case StmtKind::CALL: return [](StmtNode& node) { return exec_call(node.as<CallStmt>()); };
    case StmtKind::LOCAL: return [](StmtNode& node) { return exec_local(node.as<LocalStmt>()); };
    case StmtKind::EXIT_SUB: return [](StmtNode&) { return exec_exit_sub(); };

    case StmtKind::NOP: return [](StmtNode&) { return false; };

    case StmtKind::PRINT: return [](StmtNode& node) { return exec_print(node.as<PrintStmt>()); };
    case StmtKind::INPUT: return [](StmtNode& node) { return exec_input(node.as<InputStmt>()); };
    case StmtKind::LET: return [](StmtNode& node) { return exec_let(node.as<LetStmt>()); };
    case StmtKind::INC_DEC: return [](StmtNode& node) { return exec_inc_dec(node.as<IncDecStmt>()); };
    case StmtKind::SWAP: return [](StmtNode& node) { return exec_swap(node.as<SwapStmt>()); };
    case StmtKind::SUBSTR_ASSIGN: return [](StmtNode& node) { return exec_substr_assign(node.as<SubstrAssignStmt>()); };
    case StmtKind::DIM_AS: return [](StmtNode& node) { return exec_dim_as(node.as<DimAsStmt>()); };

    case StmtKind::OPEN: return [](StmtNode& node) { return exec_open(node.as<OpenStmt>()); };
    case StmtKind::CLOSE: return [](StmtNode& node) { return exec_close(node.as<CloseStmt>()); };
    case StmtKind::FILE_OP: return [](StmtNode& node) { return exec_file_op(node.as<FileOpStmt>()); };

    // Arrays, DATA, collections and matrices.
    case StmtKind::DIM: return [](StmtNode& node) { return exec_dim(node.as<DimStmt>()); };
    case StmtKind::REDIM: return [](StmtNode& node) { return exec_redim(node.as<RedimStmt>()); };
    case StmtKind::ERASE: return [](StmtNode& node) { return exec_erase(node.as<EraseStmt>()); };
    case StmtKind::ARRAY_OP: return [](StmtNode& node) { return exec_array_op(node.as<ArrayOpStmt>()); };
    case StmtKind::SPLIT: return [](StmtNode& node) { return exec_split(node.as<SplitStmt>()); };
    case StmtKind::READ: return [](StmtNode& node) { return exec_read(node.as<ReadStmt>()); };
    case StmtKind::RESTORE: return [](StmtNode& node) { return exec_restore(node.as<RestoreStmt>()); };
    case StmtKind::DICT_OP: return [](StmtNode& node) { return exec_dict_op(node.as<DictOpStmt>()); };
    case StmtKind::MAT_PRINT: return [](StmtNode& node) { return exec_mat_print(node.as<MatPrintStmt>()); };

    case StmtKind::CLS: return [](StmtNode&) { return exec_cls(); };
    case StmtKind::LOCATE: return [](StmtNode& node) { return exec_locate(node.as<ConsoleStmt>()); };
    case StmtKind::COLOR: return [](StmtNode& node) { return exec_color(node.as<ConsoleStmt>()); };
    case StmtKind::INVERSE: return [](StmtNode&) { return exec_inverse(); };
    case StmtKind::NORMAL: return [](StmtNode&) { return exec_normal(); };
    case StmtKind::BEEP: return [](StmtNode&) { return exec_beep(); };
    case StmtKind::SOUND: return [](StmtNode& node) { return exec_sound(node.as<ConsoleStmt>()); };
    case StmtKind::SLEEP: return [](StmtNode& node) { return exec_sleep(node.as<ArgumentStmt>()); };
    case StmtKind::ALERT: return [](StmtNode& node) { return exec_alert(node.as<ArgumentStmt>()); };
    case StmtKind::PLAYSOUND: return [](StmtNode& node) { return exec_playsound(node.as<ConsoleStmt>()); };
    case StmtKind::SYSTEM: return [](StmtNode& node) -> bool { exec_system(node.as<ArgumentStmt>()); };
    case StmtKind::CLEAR: return [](StmtNode&) { return exec_clear(); };
  }
  return [](StmtNode&) { return false; };  // unassigned kind numbers have no effect
}

}  // namespace tarvel
