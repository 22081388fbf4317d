#pragma once
// The executor state of one run: the Program being walked with its program
// counter and label table, the control stacks of loops, GOSUB and SELECT
// CASE, the call depth, the halt, the run's arrays and dictionaries and its
// DATA pool.
// There is one ExecState per process (exec_state()); run_program walks it,
// every statement reads and writes it.
//
// When the run stops: see "The halting rule" below.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ast/stmt.h"
#include "exec/console_colours.h"
#include "parser/program.h"
#include "types/array_table.h"
#include "types/dictionary.h"
#include "types/value.h"

namespace tarvel {

class StoredScalar;  // eval/variable_store.h

struct Program;  // ast/stmt.h

// A program counter at or past the end of every Program: ends the run.
inline constexpr int32_t HALT_PC = 99999999;

// Active FOR/FOR IN loops; a head that finds the stack full halts the run.
inline constexpr int32_t FOR_STACK_SIZE = 256;
// Active loops of every kind (BREAK and CONTINUE count levels on it).
inline constexpr int32_t LOOP_STACK_SIZE = 256;
// Pending GOSUB returns.
inline constexpr int32_t GOSUB_STACK_SIZE = 256;
// Open SELECT CASE blocks (a SELECT left by a jump keeps its entry).
inline constexpr int32_t SELECT_STACK_SIZE = 64;
// Nested SUB/FUNCTION invocations; the next call is refused.
inline constexpr int32_t MAX_CALL_DEPTH = 255;

// What NEXT needs about the innermost FOR or FOR IN loop. The array name
// points into the loop's statement node, which lives as long as the run.
struct ForEntry {
  bool is_for_in = false;
  int32_t var = -1;                    // the loop variable's slot (eval/variables.h)
  StoredScalar* value = nullptr;       // its stored value (variables never move)
  const std::string* array = nullptr;  // FOR IN: the array's name
  int32_t index = 0;                   // FOR IN: position of the current element, from 0
  BodyShape body_shape = BodyShape::kNone;  // FOR: how repeats_until repeats the body
  double limit = 0.0;                  // FOR: end value; FOR IN: ub1 - lb1
  double step = 0.0;                   // FOR: the step
  int32_t body_pc = 0;                 // first statement of the body
  // FOR: the NEXT that repeats the body (from body_pc up to it) itself
  // (loops.cpp), -1 when none does, -2 before the first NEXT looked.
  int32_t repeats_until = -2;
};

// One active loop of any kind.
struct LoopEntry {
  bool is_for = false;      // FOR or FOR IN (also owns the ForStack top)
  int32_t close_index = 0;  // its NEXT, WEND or LOOP
};

struct GosubEntry {
  int32_t return_pc = 0;  // the statement after the GOSUB
  int32_t for_top = -1;   // stack tops when the GOSUB ran; RETURN restores them
  int32_t loop_top = -1;
  int32_t select_top = -1;
};

struct SelectEntry {
  Value value;  // private copy of the selector
  bool matched = false;
  int32_t select_pc = 0;  // index of its SELECT statement
};

// A fixed-capacity stack with a top index (-1 = empty).
template <class Entry, int32_t N>
struct FixedStack {
  std::array<Entry, N> entries{};
  int32_t top = -1;

  [[nodiscard]] bool empty() const { return top < 0; }
  [[nodiscard]] bool full() const { return top + 1 >= N; }
  [[nodiscard]] int32_t size() const { return top + 1; }
  Entry& back() { return entries[static_cast<size_t>(top)]; }
  // The caller checks full() first.
  Entry& push() { return entries[static_cast<size_t>(++top)]; }
  void pop() {
    if (top >= 0) --top;
  }
};

struct ExecState {
  // The Program being walked (the main program or a procedure body), its
  // labels and the index of the statement about to run.
  Program* program = nullptr;
  const LabelTable* labels = nullptr;
  int32_t pc = 0;
  bool halt_requested = false;
  // RETURN or EXIT SUB/FUNCTION has run in the innermost procedure body:
  // its loop ends before the next statement.
  bool body_exit = false;

  FixedStack<ForEntry, FOR_STACK_SIZE> for_stack;
  FixedStack<LoopEntry, LOOP_STACK_SIZE> loop_stack;
  FixedStack<GosubEntry, GOSUB_STACK_SIZE> gosub_stack;
  FixedStack<SelectEntry, SELECT_STACK_SIZE> select_stack;

  // 0 while the main program runs; the innermost frame is call_depth - 1.
  int32_t call_depth = 0;
  // The first LoopStack and SelectStack entries of the running procedure
  // body; the entries below belong to its callers.
  int32_t loop_floor = 0;
  int32_t select_floor = 0;

  // The run's script arrays (scalar variables: eval/variables.h).
  ArrayTable arrays;
  // The run's named dictionaries (DICT and the D... functions).
  DictionaryTable dictionaries;

  // The DATA values, evaluated once before the run, and the READ position.
  std::vector<Value> data_pool;
  size_t data_read_pos = 0;
  // DATA items written as a bare word (a variable name): position -> word.
  std::unordered_map<size_t, std::string> data_words;

  // Statements executed so far in this run (counted only under a step_limit).
  int64_t steps = 0;
};

// Set for an unattended run (--batch): no banner, no completion message,
// no keyboard input, no screen clearing, no pauses.
extern bool batch_mode;

// Statements a run may execute before it is halted without a message;
// 0, the default, means no limit. Only the fuzzing harness sets it, so that
// endless loops in generated scripts end.
extern int64_t step_limit;

// Set in an interactive session: the run loop looks before every statement
// whether Ctrl+C was pressed (platform::interrupt_pending) and halts the
// entry when it was.
extern bool interrupt_watch;

// The process-wide executor state (read on every statement, so reached
// without a call).
extern ExecState the_exec_state;
inline ExecState& exec_state() { return the_exec_state; }

// The state of a new run, made in this one place: the executor's counter,
// halt and control stacks, the call depth, the run's arrays, dictionaries
// and DATA pool, the scalar variables, the procedures' resolved slots, the
// file channels (closed) and the evaluator's result pool. Called before a
// run (and a session), after it (to release its tables) and after running
// out of memory. What a run also starts with but takes from its caller
// (colours, random seed, batch mode) is set by run_script_text and
// start_session; the parser's tables are reset by the parser; the other
// process-wide state is listed in docs/architecture.md ("The run state").
void reset_run_state();

// The first LoopStack / SelectStack entry that belongs to the code now
// running: the procedure body, or the subroutine of the latest GOSUB.
int32_t loop_search_floor();
int32_t select_search_floor();

// ---- The halting rule ----------------------------------------------------
//
// The run stops when, and only when, the halt is requested: request_halt
// sets the halt flag and pc = HALT_PC, and the halt is final (pc stays at
// HALT_PC whatever the statement does afterwards, and every active
// SUB/FUNCTION body ends too). Who requests it:
//  - a statement that finds an error itself: runtime_error, the message
//    (through report_error, base/report.h) and the halt in one call;
//  - a statement whose operation failed: the operations below the
//    statements (types/, the channels, the array and dictionary operations)
//    only report (report_error) and return whether they succeeded, as the
//    same failure halts in one statement and not in a function; the
//    statement then calls request_halt (`return ok ? false : request_halt()`);
//  - END, STOP, the step limit and Ctrl+C in a session, without a message;
//  - an expression: what halts during evaluation is listed in
//    eval/evaluator.h. An expression is evaluated to its end all the same;
//    a statement that has more to do after it asks halted() and stops.
// A message after which the run goes on is runtime_warning (or
// report_error below the statements).
// A statement's return value (`jumped`) says only whether it placed the
// program counter, never whether the run stops: whoever runs statements
// (the run loop, the statements of a single-line IF branch, an IF that
// completes after a halt in its condition, a procedure body) asks halted()
// after each one and stops. A halting statement returns true all the same
// (request_halt and runtime_error return it), so that its own caller does
// not go on with the statement's work.

// Requests the halt (above). Returns true, the `jumped` of a halting
// statement.
bool request_halt();
[[nodiscard]] inline bool halted() { return exec_state().halt_requested; }

// Prints one runtime-error line (the text, then the detail) in the current
// colours and requests the halt. Returns true, as request_halt.
bool runtime_error(std::string_view text, std::string_view detail = {});
// The same, located at a given line of the expanded script text (for an
// error found after the statement's Program is no longer the current one).
bool runtime_error_at(int32_t line, std::string_view text, std::string_view detail = {});
// Prints the line and lets the run go on (warnings). Returns false.
bool runtime_warning(std::string_view text, std::string_view detail = {});

// current_fg, current_bg and set_foreground (exec/console_colours.h) come
// with this header.

}  // namespace tarvel
