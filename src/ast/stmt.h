#pragma once
// Statement nodes: the parser turns each statement into one StmtNode and
// the executor runs it by its kind. A node is a tagged struct: `kind` says
// which statement it is, `data` holds the fields of that kind as one of the
// per-kind structs below (several kinds share a layout, e.g. GOTO and GOSUB).
// The executor's function for the kind is chosen by one switch the first
// time the node runs (executor_for in exec/exec_statement.h) and kept in
// `exec`, so running a statement again is one indirect call:
//
//   case StmtKind::PRINT: return &with_fields<PrintStmt, exec_print>; ...
//
// Nodes own their texts, expressions and nested nodes (the BLOCKs of a
// single-line IF). A Program owns its nodes; index fields are positions in
// the Program that holds the node.

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ast/expr.h"

namespace tarvel {

// Statement kinds. The numbers are fixed: stmt_kind_name's table is
// indexed by them (15, 16 and 32-35 are unassigned, and a node of such a
// number runs as no effect).
enum class StmtKind : int32_t {
  PRINT = 0,          // PRINT
  INPUT = 1,          // INPUT, LINE INPUT
  LET = 2,            // assignment, with or without LET, = or op=
  GOTO = 3,           // GOTO; also the ELSE label of a single-line IF
  IF = 4,             // IF ... THEN, block and single-line forms
  END = 5,            // END
  GOSUB = 6,          // GOSUB
  RETURN = 7,         // RETURN [value]
  FOR = 8,            // FOR v = a TO b [STEP s]
  NEXT = 9,           // NEXT [v]
  WHILE = 10,         // WHILE cond
  WEND = 11,          // WEND
  ELSEIF = 12,        // ELSEIF cond THEN
  ELSE = 13,          // ELSE (block form)
  ENDIF = 14,         // END IF, ENDIF
  INVERSE = 17,       // INVERSE
  NORMAL = 18,        // NORMAL
  SLEEP = 19,         // SLEEP, WAIT, PAUSE
  DIM = 20,           // DIM of arrays
  ERASE = 21,         // ERASE
  SWAP = 22,          // SWAP
  FOR_IN = 23,        // FOR v IN array
  BREAK = 24,         // BREAK [n], EXIT FOR/WHILE/DO
  BLOCK = 25,         // the statements of one branch of a single-line IF
  CONTINUE = 26,      // CONTINUE [n], CYCLE [n]
  ALERT = 27,         // ALERT
  DO = 28,            // DO [WHILE/UNTIL cond]
  LOOP = 29,          // LOOP [WHILE/UNTIL cond]
  REDIM = 30,         // REDIM [PRESERVE]
  ARRAY_OP = 31,      // PUSH, APPEND, POP, INSERT, DELETE, SORT, REVERSE
  INC_DEC = 36,       // INC, DEC, v++, v--
  SPLIT = 37,         // SPLIT
  STOP = 38,          // STOP
  SYSTEM = 39,        // SYSTEM [code]
  LOCATE = 40,        // LOCATE, AT
  COLOR = 41,         // COLOR, COLOUR
  BEEP = 42,          // BEEP, BELL
  SOUND = 43,         // SOUND
  SELECT = 44,        // SELECT CASE
  CASE = 45,          // CASE, CASE ELSE
  END_SELECT = 46,    // END SELECT, ENDSELECT, ENDSEL
  PLAYSOUND = 47,     // PLAYSOUND
  MAT_PRINT = 48,     // MAT PRINT
  DICT_OP = 49,       // DICT, DSET, DDEL, KEYREMOVE, DCLEAR, DKEYS
  OPEN = 50,          // OPEN
  CLOSE = 51,         // CLOSE
  FILE_OP = 52,       // SEEK, KILL, NAME
  SUBSTR_ASSIGN = 53, // LEFT$(...) =, MID$(...) =, RIGHT$(...) =
  READ = 54,          // READ
  RESTORE = 55,       // RESTORE
  NOP = 56,           // NOP; also left for TYPE, SUB/FUNCTION and DATA
  DIM_AS = 57,        // DIM v AS type, DIM a(...) AS usertype
  CALL = 58,          // CALL, implicit SUB call, name(args)
  LOCAL = 59,         // LOCAL
  EXIT_SUB = 60,      // EXIT SUB, EXIT FUNCTION
  CLEAR = 61,         // CLEAR
  CLS = 62,           // CLS
};

// Lower-case keyword-style name of a kind ("print", "end_select"), for
// tests and diagnostics; "?" for an unassigned number.
const char* stmt_kind_name(StmtKind kind);

// Limits of the node lists. The language fixes those scripts can see; the
// DIM and ERASE lists are merely generous (a longer list is a syntax error).
inline constexpr int MAX_PRINT_ITEMS = 64;       // PRINT items; the rest stays unparsed
inline constexpr int MAX_INPUT_VARS = 32;        // INPUT variables kept
inline constexpr int MAX_BLOCK_STMTS = 32;       // statements kept in a single-line IF branch
inline constexpr int MAX_DIM_DECLS = 256;        // arrays declared by one DIM
inline constexpr int MAX_DIM_INIT_VALUES = 128;  // values of one = { ... } list
inline constexpr int MAX_ERASE_NAMES = 256;      // arrays named by one ERASE
inline constexpr int MAX_CASE_ITEMS = 16;        // items of one CASE
inline constexpr int MAX_CLOSE_CHANNELS = 16;    // channels of one CLOSE
inline constexpr int MAX_READ_TARGETS = 32;      // targets kept by one READ
inline constexpr int MAX_LOCAL_NAMES = 32;       // names kept by one LOCAL

struct StmtNode;
struct ScriptArray;  // types/array_table.h
using StmtPtr = std::unique_ptr<StmtNode>;

// ---- Per-kind fields -------------------------------------------------------

// Kinds without fields: END, NEXT, ENDIF, INVERSE, NORMAL, BEEP, STOP,
// END_SELECT, NOP, CLEAR, CLS.
struct NoFields {};

enum class PrintSeparator : int32_t { NONE = 0, SEMI = 1, COMMA = 2 };

struct PrintItem {
  ExprPtr expr;   // the value, or the argument of TAB/SPC/COLOR
  ExprPtr expr2;  // background of a COLOR item, or null
  bool is_tab = false;
  bool is_spc = false;
  bool is_color = false;
  PrintSeparator separator = PrintSeparator::NONE;  // written after the item
};

// PRINT [#ch,] [USING fmt;] items. At most MAX_PRINT_ITEMS items.
struct PrintStmt {
  std::vector<PrintItem> items;
  bool trailing_separator = false;  // ends with ; or , : no line end
  ExprPtr using_format;             // or null
  ExprPtr channel;                  // or null
};

// INPUT / LINE INPUT. At most MAX_INPUT_VARS variable names.
struct InputStmt {
  std::string prompt;                 // literal prompt, empty if none
  std::vector<std::string> var_names; // as written
  bool is_line = false;               // LINE INPUT
  bool add_question = true;           // print "? " after the prompt
  bool keep_line = false;             // INPUT; ... keeps the cursor on the line
  ExprPtr channel;                    // or null
};

// The forms of assignment: = and the compound operators.
enum class AssignOp : uint8_t {
  SET,     // =
  ADD,     // +=
  SUB,     // -=
  MUL,     // *=
  DIV,     // /=
  IDIV,    // \=
  POW,     // ^=
  APPEND,  // &=
};

// The form as written ("+=", ..., "&="; "" for =).
std::string_view assign_op_text(AssignOp op);
// The compound form a text names ("+=", ...); SET for any other text.
AssignOp assign_op_of(std::string_view text);
// The operator a compound form applies (ADD for +=, CONCAT for &=; SET
// has none and gives CONCAT).
BinOp compound_binop(AssignOp op);

// [LET] target[(i[,j])][.field] (= | op=) value
struct LetStmt {
  PooledText target;  // as written; "name.field" for a record field
  ExprPtr index1;      // or null
  ExprPtr index2;      // or null
  AssignOp op = AssignOp::SET;
  ExprPtr value;
  // Executor's cache: the target's variable slot once looked up (-1: not
  // yet; slots live as long as the process), and for an element the array
  // with the array table generation it was found under.
  mutable int32_t slot = -1;
  mutable var_store::Variable* variable = nullptr;  // the slot's variable, with plain_store 1
  mutable ScriptArray* array = nullptr;
  mutable uint64_t array_generation = 0;
  // Executor's cache: whether the statement has the form v$ = v$ + x or
  // v$ = v$ & x with an x that calls no user FUNCTION (-1: not yet known).
  mutable int8_t self_append = -1;
  // Executor's cache: 1 when the statement is v = x with a number-only x,
  // 2 when it is v(i [, j]) = x with number-only x and subscripts, else 0
  // (-1: not yet known).
  mutable int8_t plain_store = -1;
  // Set when the statement runs by an executor of its own for a
  // number-only store (after its first run): it neither jumps nor calls a
  // FUNCTION nor touches the control stacks.
  mutable bool number_store = false;
};

// GOTO label, GOSUB label
struct JumpStmt {
  std::string label;  // label or line number as written (trimmed)
  // Executor's cache: the label's statement index once looked up (-1: not
  // yet). A node belongs to one Program, so the index never changes.
  mutable int32_t target = -1;
};

// How a loop's body is repeated from its NEXT or WEND (exec/loops.cpp):
// not there (kNone, the run loop runs it), as a straight run of number-only
// stores and single-line IFs, or by the run loop's rules with the blocks
// and loops inside it.
enum class BodyShape : int8_t { kUnknown = -1, kNone, kStraight, kStructured };

// The truth of a condition, as is_true gives it, by a function made for
// the condition's form (eval/plain_numbers.h), chosen on its first test.
using ConditionTest = bool (*)(const ExprNode* condition);

// IF cond THEN ... in its block and single-line forms. A block IF has an
// empty then_label and a null then_block.
struct IfStmt {
  ExprPtr condition;
  mutable ConditionTest test = nullptr;  // executor's cache (null: not chosen yet)
  std::string then_label;  // IF cond THEN label
  mutable int32_t then_target = -1;  // executor's cache of then_label's index
  StmtPtr then_block;      // a BLOCK node in the single-line form, else null
  StmtPtr else_part;       // single-line ELSE: a GOTO or a BLOCK node, or null
  int32_t next_branch = -1;  // next ELSEIF/ELSE/ENDIF (block matching)
  int32_t end_if = -1;       // matching ENDIF (block matching)

  [[nodiscard]] bool is_block() const { return !then_block && then_label.empty(); }
};

struct ReturnStmt {
  ExprPtr value;  // FUNCTION result, or null
};

// FOR var = start TO limit [STEP step]
struct ForStmt {
  std::string var_name;
  ExprPtr start;
  ExprPtr limit;
  ExprPtr step;  // a NUMBER 1.0 when STEP is omitted
  int32_t next_index = 0;
  mutable int32_t slot = -1;  // executor's cache of the variable's slot (-1: not yet)
};

struct WhileStmt {
  ExprPtr condition;
  mutable ConditionTest test = nullptr;  // executor's cache (null: not chosen yet)
  int32_t wend_index = 0;
};

struct WendStmt {
  int32_t while_index = 0;
  // The executor's cache of the WHILE statement at while_index (null when
  // that is no WHILE), once looked up.
  mutable const WhileStmt* head = nullptr;
  mutable bool head_known = false;
  // The executor's cache: how WEND repeats the body itself (exec/loops.cpp),
  // or kNone when the run loop runs it; kUnknown: not looked at yet.
  mutable BodyShape repeats = BodyShape::kUnknown;
};

struct ElseIfStmt {
  ExprPtr condition;
  mutable ConditionTest test = nullptr;  // executor's cache (null: not chosen yet)
  int32_t next_branch = -1;
  int32_t end_if = -1;
};

struct ElseStmt {
  int32_t end_if = -1;
};

// SLEEP/SYSTEM/BREAK/CONTINUE [argument], ALERT argument
struct ArgumentStmt {
  ExprPtr argument;  // delay, exit code, loop levels (or null); ALERT's message
};

// One array of a DIM statement. a(n) sets upper1 only; a(l TO u) sets
// lower1 and upper1; the second dimension likewise; a() sets none.
struct DimDecl {
  std::string array_name;  // as written
  ExprPtr lower1, upper1, lower2, upper2;
  std::vector<ExprPtr> init_values;  // = { ... }, at most MAX_DIM_INIT_VALUES
};

// DIM a(...) [= {...}] {, b(...)}. At most MAX_DIM_DECLS declarations.
struct DimStmt {
  std::vector<DimDecl> decls;
};

// ERASE a, b. At most MAX_ERASE_NAMES names.
struct EraseStmt {
  std::vector<std::string> array_names;
};

// SWAP a[(i)], b[(j)]; a name without subscript is a whole array or a scalar.
struct SwapStmt {
  std::string name_a;
  ExprPtr index_a;
  std::string name_b;
  ExprPtr index_b;
};

struct ForInStmt {
  std::string var_name;
  std::string array_name;
  int32_t next_index = 0;
};

// The statements of one branch of a single-line IF (at most MAX_BLOCK_STMTS). They are
// not in any Program and block matching never visits them.
struct BlockStmt {
  std::vector<StmtPtr> stmts;
};

enum class LoopCond : int32_t { NONE = 0, WHILE = 1, UNTIL = 2 };

struct DoStmt {
  LoopCond cond_kind = LoopCond::NONE;
  ExprPtr condition;  // or null
  int32_t loop_index = 0;
};

struct LoopStmt {
  LoopCond cond_kind = LoopCond::NONE;
  ExprPtr condition;  // or null
  int32_t do_index = 0;
};

// REDIM [PRESERVE] a(u1 [, u2])
struct RedimStmt {
  bool preserve = false;
  std::string array_name;
  ExprPtr dim1;
  ExprPtr dim2;  // null for one dimension
};

enum class ArrayOp : int32_t { PUSH = 0, POP = 1, INSERT = 2, DELETE = 3, SORT = 4, REVERSE = 5 };

// PUSH/APPEND a, v | POP a [, dest] | INSERT a, i, v | DELETE a, i |
// SORT a [, x, y [, z]] | REVERSE a
struct ArrayOpStmt {
  ArrayOp op = ArrayOp::PUSH;
  PooledText array_name;
  PooledText dest_name;  // POP destination, empty if none
  ExprPtr arg1, arg2, arg3;
  bool sort_has_args = false;
};

// LOCATE row, col | COLOR fg [, bg] | SOUND freq, dur | PLAYSOUND file [, mode]
struct ConsoleStmt {
  ExprPtr arg1;
  ExprPtr arg2;  // null when an optional second argument is absent
};

// INC v[(i[,j])] [, amount] | DEC ... | v++ | v--
struct IncDecStmt {
  std::string var_name;  // "name.field" allowed for v++ / v--
  ExprPtr index1, index2;
  ExprPtr amount;  // INC/DEC only, or null
  bool is_dec = false;
};

// SPLIT arr(), text, sep | SPLIT text, sep, arr
struct SplitStmt {
  std::string dest_array;
  ExprPtr text;
  ExprPtr separator;
};

struct SelectStmt {
  ExprPtr selector;
  int32_t first_case = 0;  // first CASE, or END_SELECT when there is none
  int32_t end_select = 0;
};

enum class CaseItemKind : int32_t { VALUE = 0, RANGE = 1, IS = 2 };

struct CaseItem {
  CaseItemKind item_kind = CaseItemKind::VALUE;
  BinOp op = BinOp::EQ;  // IS item: EQ, NE, LT, GT, LE or GE
  ExprPtr expr1;   // the value, or the low bound
  ExprPtr expr2;   // the high bound of a range
};

// CASE item {, item} | CASE ELSE. At most MAX_CASE_ITEMS items.
struct CaseStmt {
  std::vector<CaseItem> items;
  bool is_else = false;
  int32_t next_case = 0;
  int32_t end_select = 0;
};

struct MatPrintStmt {
  std::string matrix_name;
  ExprPtr format;  // or null
};

enum class DictOp : int32_t { DICT = 0, DSET = 1, DDEL = 2, DCLEAR = 3, DKEYS = 4 };

struct DictOpStmt {
  DictOp op = DictOp::DICT;
  std::string dict_name;
  std::string dest_array;  // DKEYS
  ExprPtr key;
  ExprPtr value;
};

// OPEN file FOR mode AS [#]ch
struct OpenStmt {
  ExprPtr file_name;
  std::string mode;  // "input", "output", "append", "binary" or "random"
  ExprPtr channel;
};

// CLOSE [[#]ch {, [#]ch}]; no channel means all. At most MAX_CLOSE_CHANNELS.
struct CloseStmt {
  std::vector<ExprPtr> channels;
};

enum class FileOp : int32_t { SEEK = 0, KILL = 1, NAME = 2 };

// SEEK [#]ch, pos | KILL file | NAME old AS new
struct FileOpStmt {
  FileOp op = FileOp::SEEK;
  ExprPtr arg1;  // SEEK channel, KILL file, NAME old name
  ExprPtr arg2;  // SEEK position, NAME new name
};

enum class SubstrWhich : int32_t { LEFT = 1, MID = 2, RIGHT = 3 };

// LEFT$(v, n) = e | MID$(v, start [, len]) = e | RIGHT$(v, n) = e
struct SubstrAssignStmt {
  SubstrWhich which = SubstrWhich::LEFT;
  std::string var_name;
  ExprPtr arg1;  // count (LEFT$/RIGHT$) or start (MID$)
  ExprPtr arg2;  // MID$ length, or null
  ExprPtr value;
};

struct ReadTarget {
  std::string name;  // "name.field" allowed
  ExprPtr index1, index2;
};

// READ target {, target}. At most MAX_READ_TARGETS targets.
struct ReadStmt {
  std::vector<ReadTarget> targets;
};

struct RestoreStmt {
  std::string label;  // lower-cased; empty means the first DATA value
};

// DIM v AS type | DIM a(l TO u) AS usertype
struct DimAsStmt {
  std::string var_name;
  std::string type_name;  // user TYPE name (lower-case) or "__prim_" + type word
  bool is_array = false;
  ExprPtr lower1, upper1;
};

// CALL name [args] | name [args] | name(args). At most MAX_CALL_ARGS arguments.
struct CallStmt {
  std::string proc_name;  // lower-cased
  std::vector<ExprPtr> args;
};

// LOCAL name [AS type] {, ...}. At most MAX_LOCAL_NAMES names.
struct LocalStmt {
  std::vector<std::string> names;
  // Executor's cache: the names' variable slots once looked up (slots live
  // as long as the process).
  mutable std::vector<int32_t> slots;
};

struct ExitSubStmt {
  bool is_function = false;
};

using StmtData =
    std::variant<NoFields, PrintStmt, InputStmt, LetStmt, JumpStmt, IfStmt, ReturnStmt, ForStmt,
                 WhileStmt, WendStmt, ElseIfStmt, ElseStmt, ArgumentStmt, DimStmt, EraseStmt,
                 SwapStmt, ForInStmt, BlockStmt, DoStmt, LoopStmt, RedimStmt, ArrayOpStmt,
                 ConsoleStmt, IncDecStmt, SplitStmt, SelectStmt, CaseStmt, MatPrintStmt,
                 DictOpStmt, OpenStmt, CloseStmt, FileOpStmt, SubstrAssignStmt, ReadStmt,
                 RestoreStmt, DimAsStmt, CallStmt, LocalStmt, ExitSubStmt>;

// One statement. `data` always holds the struct that belongs to `kind`:
//   PRINT PrintStmt       INPUT InputStmt        LET LetStmt
//   GOTO, GOSUB JumpStmt  IF IfStmt              RETURN ReturnStmt
//   FOR ForStmt           WHILE WhileStmt        WEND WendStmt
//   ELSEIF ElseIfStmt     ELSE ElseStmt          DIM DimStmt
//   SLEEP, SYSTEM, BREAK, CONTINUE, ALERT ArgumentStmt
//   ERASE EraseStmt       SWAP SwapStmt          FOR_IN ForInStmt
//   BLOCK BlockStmt       DO DoStmt              LOOP LoopStmt
//   REDIM RedimStmt       ARRAY_OP ArrayOpStmt   INC_DEC IncDecStmt
//   LOCATE, COLOR, SOUND, PLAYSOUND ConsoleStmt  SPLIT SplitStmt
//   SELECT SelectStmt     CASE CaseStmt          MAT_PRINT MatPrintStmt
//   DICT_OP DictOpStmt    OPEN OpenStmt          CLOSE CloseStmt
//   FILE_OP FileOpStmt    SUBSTR_ASSIGN SubstrAssignStmt
//   READ ReadStmt         RESTORE RestoreStmt    DIM_AS DimAsStmt
//   CALL CallStmt         LOCAL LocalStmt        EXIT_SUB ExitSubStmt
//   every other kind NoFields
// Runs a statement; true when it placed the program counter itself.
using StmtExecutor = bool (*)(StmtNode&);

struct StmtNode {
  StmtKind kind = StmtKind::NOP;
  // Line of the statement's first token in the expanded script text (the
  // imported files spliced in), from 1; base/source_map.h turns it into the
  // FILE:LINE a user wrote.
  int32_t line = 0;
  // Where execution goes after this statement when it does not jump: the
  // next index, or past the END IF when the next statement is an ELSEIF or
  // ELSE (set by block matching).
  int32_t next = 0;
  // The executor of its kind, chosen when it first runs.
  StmtExecutor exec = nullptr;
  StmtData data;

  template <class T>
  [[nodiscard]] T& as() { return std::get<T>(data); }
  template <class T>
  [[nodiscard]] const T& as() const { return std::get<T>(data); }
  // The same for a node whose executor was chosen by its kind, so that
  // its data is known to hold T: the variant is not asked.
  template <class T>
  [[nodiscard]] T& known_as() {
    assert(std::holds_alternative<T>(data));
    if (!std::holds_alternative<T>(data)) __builtin_unreachable();
    return *std::get_if<T>(&data);
  }
  template <class T>
  [[nodiscard]] const T& known_as() const {
    return const_cast<StmtNode*>(this)->known_as<T>();
  }
};

// A new node of the given kind with its fields struct in place and every
// field at its initial value (indexes -1 for IF/ELSEIF/ELSE, else 0).
[[nodiscard]] StmtPtr make_stmt(StmtKind kind, int32_t line = 0);

// The statements of one scope: the main program or one SUB/FUNCTION body.
// A statement's position in `items` is its index (labels, jump targets and
// the program counter are such indexes).
struct Program {
  std::vector<StmtPtr> items;

  [[nodiscard]] int32_t count() const { return static_cast<int32_t>(items.size()); }
  StmtNode& operator[](int32_t i) { return *items[static_cast<size_t>(i)]; }
  const StmtNode& operator[](int32_t i) const { return *items[static_cast<size_t>(i)]; }
};

}  // namespace tarvel
