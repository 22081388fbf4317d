#pragma once
// Statement execution: the main loop and the dispatcher.
//
// A statement returns `jumped`: true when it has placed the program
// counter itself (a jump, a loop edge, or the halt), false to go on with
// the following statement.

#include <string>

#include "ast/stmt.h"

namespace tarvel {

// run_program: walks the Program from its first statement until the
// program counter leaves it (the end, or the halt). The control stacks
// start empty.
void run_program(Program& program);

// Runs a whole script text: tokens, parse (with the syntax-error report and
// abort line), DATA evaluation, the run, and the release of the run's
// tables. Returns the number of syntax errors.
int run_script_text(const std::string& text, bool batch);

// An interactive session. start_session resets what a run starts with: the
// colours, the random seed, variables, arrays, dictionaries, files, DATA,
// TYPEs and procedures. run_entry_text parses and runs one entry against
// the state the earlier entries left (see parse_entry); it returns the
// number of syntax errors (nothing runs when there is one).
void start_session(bool batch);
int run_entry_text(const std::string& text);

// The function that executes statements of the given kind.
StmtExecutor executor_for(StmtKind kind);

// exec_statement: executes one statement and tells whether it jumped.
inline bool exec_statement(StmtNode& node) {
  if (!node.exec) [[unlikely]] node.exec = executor_for(node.kind);
  return node.exec(node);
}

// ---- Internal to the executor ------------------------------------------

// The loop of run_program, over the current Program (a procedure body)
// from the current pc, with the fall-through rule; it also ends after a
// statement that set body_exit (RETURN, EXIT SUB/FUNCTION).
void run_procedure_body();

// Branches, GOSUB and SELECT CASE (branches.cpp).
bool exec_goto(const JumpStmt& s);
bool exec_if(IfStmt& s);
// What exec_if does, for the single-line form (IF cond THEN stmts) or the
// block form only, by an executor of its own; nullptr for IF cond THEN
// label. A repeated loop body runs its IFs by these.
StmtExecutor if_executor_of_form(const IfStmt& s);
bool exec_elseif(const ElseIfStmt& s);
bool exec_block(BlockStmt& s);
bool exec_gosub(const JumpStmt& s);
bool exec_gosub_return();
bool exec_end();
bool exec_stop();
bool exec_select(const SelectStmt& s);
bool exec_case(const CaseStmt& s);
bool exec_end_select();

// Loops, BREAK and CONTINUE (loops.cpp).
bool exec_for(const ForStmt& s);
bool exec_next();
bool exec_for_in(const ForInStmt& s);
bool exec_while(const WhileStmt& s);
bool exec_wend(const WendStmt& s);
bool exec_do(const DoStmt& s);
bool exec_loop(const LoopStmt& s);
bool exec_break(const ArgumentStmt& s);
bool exec_continue(const ArgumentStmt& s);

// Procedure statements (procedures.cpp). RETURN at call depth 0 is the
// GOSUB return.
bool exec_call(const CallStmt& s);
bool exec_local(const LocalStmt& s);
bool exec_exit_sub();
bool exec_return(const ReturnStmt& s);

}  // namespace tarvel
