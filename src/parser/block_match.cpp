// Block matching: after a scope is parsed, check the jump labels and link
// each block statement to its partners by statement index. Five independent
// passes, one per family; statements inside single-line IF branches are not
// part of the Program and are never visited. Every message counts one
// syntax error (not capped).
//
// The open-block stacks grow as needed, so deep nesting is never cut off.

#include <string>
#include <vector>

#include "ast/stmt.h"
#include "base/messages.h"
#include "base/report.h"
#include "parser/parser.h"
#include "parser/program.h"

namespace tarvel {
namespace {

// Each message is located at the statement it is about.
void block_error(std::string_view message, int32_t line) {
  report_error_at_line(line, message);
  count_syntax_error_uncapped();
}

void check_label(const LabelTable& labels, const std::string& label, std::string_view message,
                 int32_t line) {
  if (!labels.find(label)) block_error(std::string(message) + label, line);
}

// GOTO label, GOSUB label and IF cond THEN label must name a defined label.
void check_labels(Program& program, const LabelTable& labels) {
  for (int32_t i = 0; i < program.count(); ++i) {
    StmtNode& s = program[i];
    if (s.kind == StmtKind::GOTO)
      check_label(labels, s.as<JumpStmt>().label, "Undefined label in GOTO: ", s.line);
    else if (s.kind == StmtKind::GOSUB)
      check_label(labels, s.as<JumpStmt>().label, "Undefined label in GOSUB: ", s.line);
    else if (s.kind == StmtKind::IF && !s.as<IfStmt>().then_label.empty())
      check_label(labels, s.as<IfStmt>().then_label, "Undefined label in IF...GOTO: ", s.line);
  }
}

// WHILE ... WEND and DO ... LOOP share one stack, so a crossed pair is caught.
void match_loops(Program& program) {
  std::vector<int32_t> open;
  for (int32_t i = 0; i < program.count(); ++i) {
    StmtNode& s = program[i];
    if (s.kind == StmtKind::WHILE || s.kind == StmtKind::DO) {
      open.push_back(i);
    } else if (s.kind == StmtKind::WEND || s.kind == StmtKind::LOOP) {
      bool wend = s.kind == StmtKind::WEND;
      if (open.empty()) {
        block_error(wend ? "WEND without WHILE" : "LOOP without DO", s.line);
        continue;
      }
      StmtNode& head = program[open.back()];
      int32_t head_index = open.back();
      open.pop_back();
      if (wend && head.kind == StmtKind::WHILE) {
        head.as<WhileStmt>().wend_index = i;
        s.as<WendStmt>().while_index = head_index;
      } else if (!wend && head.kind == StmtKind::DO) {
        head.as<DoStmt>().loop_index = i;
        s.as<LoopStmt>().do_index = head_index;
      } else {
        block_error(wend ? "WEND does not match DO" : "LOOP does not match WHILE", s.line);
      }
    }
  }
  if (!open.empty()) block_error("Unclosed WHILE or DO loop", program[open.back()].line);
}

struct IfGroup {
  int32_t latest = 0;            // the latest branch head: IF, ELSEIF or ELSE
  std::vector<int32_t> members;  // every branch head of the group
};

// The latest IF or ELSEIF head points on to the next branch (an ELSE head
// has no next branch).
void link_next_branch(Program& program, int32_t head, int32_t next) {
  StmtNode& s = program[head];
  if (s.kind == StmtKind::IF) s.as<IfStmt>().next_branch = next;
  else if (s.kind == StmtKind::ELSEIF) s.as<ElseIfStmt>().next_branch = next;
}

void set_end_if(StmtNode& s, int32_t end) {
  if (s.kind == StmtKind::IF) s.as<IfStmt>().end_if = end;
  else if (s.kind == StmtKind::ELSEIF) s.as<ElseIfStmt>().end_if = end;
  else s.as<ElseStmt>().end_if = end;
}

// Block IF ... [ELSEIF ...] [ELSE ...] END IF. Single-line IFs take no part.
void match_ifs(Program& program) {
  std::vector<IfGroup> open;
  for (int32_t i = 0; i < program.count(); ++i) {
    StmtNode& s = program[i];
    if (s.kind == StmtKind::IF) {
      if (s.as<IfStmt>().is_block()) open.push_back(IfGroup{i, {i}});
    } else if (s.kind == StmtKind::ELSEIF || s.kind == StmtKind::ELSE) {
      if (open.empty()) {
        block_error("ELSEIF/ELSE without IF", s.line);
        continue;
      }
      link_next_branch(program, open.back().latest, i);
      open.back().latest = i;
      open.back().members.push_back(i);
    } else if (s.kind == StmtKind::ENDIF) {
      if (open.empty()) {
        block_error("END IF without IF", s.line);
        continue;
      }
      link_next_branch(program, open.back().latest, i);
      for (int32_t member : open.back().members) set_end_if(program[member], i);
      open.pop_back();
    }
  }
  if (!open.empty()) block_error("IF without END IF", program[open.back().members.front()].line);
}

// FOR/FOR ... IN with NEXT: a NEXT closes the innermost open FOR of either
// kind, whatever variable it names.
void match_fors(Program& program) {
  std::vector<int32_t> open;
  for (int32_t i = 0; i < program.count(); ++i) {
    StmtNode& s = program[i];
    if (s.kind == StmtKind::FOR || s.kind == StmtKind::FOR_IN) {
      open.push_back(i);
    } else if (s.kind == StmtKind::NEXT) {
      if (open.empty()) {
        block_error(msg::kNextWithoutFor, s.line);
        continue;
      }
      StmtNode& head = program[open.back()];
      open.pop_back();
      if (head.kind == StmtKind::FOR) head.as<ForStmt>().next_index = i;
      else head.as<ForInStmt>().next_index = i;
    }
  }
  if (!open.empty()) block_error("FOR without NEXT", program[open.back()].line);
}

struct SelectGroup {
  int32_t select = 0;
  std::vector<int32_t> cases;
};

// SELECT CASE ... {CASE ...} END SELECT: the SELECT points at its first CASE
// (or at END SELECT when there is none), each CASE at the next one, and every
// CASE at the END SELECT.
void match_selects(Program& program) {
  std::vector<SelectGroup> open;
  for (int32_t i = 0; i < program.count(); ++i) {
    StmtNode& s = program[i];
    if (s.kind == StmtKind::SELECT) {
      open.push_back(SelectGroup{i, {}});
    } else if (s.kind == StmtKind::CASE) {
      if (open.empty()) {
        block_error(msg::kCaseWithoutSelect, s.line);
        continue;
      }
      SelectGroup& g = open.back();
      if (g.cases.empty()) program[g.select].as<SelectStmt>().first_case = i;
      else program[g.cases.back()].as<CaseStmt>().next_case = i;
      g.cases.push_back(i);
    } else if (s.kind == StmtKind::END_SELECT) {
      if (open.empty()) {
        block_error("END SELECT without SELECT CASE", s.line);
        continue;
      }
      SelectGroup& g = open.back();
      SelectStmt& select = program[g.select].as<SelectStmt>();
      select.end_select = i;
      if (g.cases.empty()) select.first_case = i;
      else program[g.cases.back()].as<CaseStmt>().next_case = i;
      for (int32_t c : g.cases) program[c].as<CaseStmt>().end_select = i;
      open.pop_back();
    }
  }
  if (!open.empty()) block_error("SELECT CASE without END SELECT", program[open.back().select].line);
}

// The fall-through successor of every statement: after a statement that
// did not jump, an ELSEIF or ELSE is not entered; execution goes to its
// END IF instead (the end of one IF branch skips the remaining branches).
void link_fall_through(Program& program) {
  const int32_t count = program.count();
  for (int32_t i = 0; i < count; ++i) {
    if (StmtNode* node = program.items[static_cast<size_t>(i)].get()) node->next = fall_through_index(program, i + 1);
  }
}

}  // namespace

int32_t fall_through_index(const Program& program, int32_t pc) {
  if (pc < 0 || pc >= program.count()) return pc;
  const StmtNode* next = program.items[static_cast<size_t>(pc)].get();
  if (!next) return pc;
  int32_t end_if = -1;
  if (next->kind == StmtKind::ELSEIF) end_if = next->as<ElseIfStmt>().end_if;
  if (next->kind == StmtKind::ELSE) end_if = next->as<ElseStmt>().end_if;
  return end_if >= 0 ? end_if : pc;
}

void match_blocks(Program& program, const LabelTable& labels) {
  check_labels(program, labels);
  match_loops(program);
  match_ifs(program);
  match_fors(program);
  match_selects(program);
  link_fall_through(program);
}

}  // namespace tarvel
