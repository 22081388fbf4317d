// FUNCTION bodies compiled into operations on a private frame of doubles.
//
// A body is taken when each of its statements is one of
//   v = x            x a number-only tree (no array element) whose top is a
//                    number, a variable or an arithmetic operator
//   IF c THEN / ELSEIF c THEN / ELSE / END IF, and the single-line IF with
//                    branches of the statements listed here
//   WHILE c / WEND, and BREAK and CONTINUE without a level inside them
//   RETURN [x], EXIT FUNCTION
//   LOCAL names      before every other statement
// with number-only conditions of the same kind. Such statements call no
// FUNCTION, print nothing and note nothing (a run gives up at the steps
// whose rule would: "/" by zero, \ and MOD by zero or on operands that are
// not 32-bit integers), and read and write scalar variables only; nothing
// else reads those while the body runs. So
// the variables it names are read once into registers, the statements run
// on the registers, every store rounded as storing into the variable
// rounds, and at the end the variables that are not the call's own get the
// last value stored into them (the parameters, the LOCAL names and the
// result variable are put back by the call, so they are never written).
// The program counter moves as the run loop moves it: a statement that does
// not jump goes on at its `next`, and a jump goes to the statement it names.
// The loops the body enters are entries of the caller's loop stack that the
// call drops at its end; they are not made here, but a call that could not
// register them all (the stack nearly full) is refused, as the run loop
// would stop with its message.
#include "exec/compiled_body.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "eval/operator_rules.h"
#include "eval/plain_numbers.h"
#include "exec/runtime.h"
#include "text/number_text.h"

namespace tarvel {

namespace {

// The frame: variables, then temporaries, then constants. The written
// marks of the variables are one 64-bit word; 32 temporaries take every
// number-only tree short of very long ones. Each body keeps its frame,
// with the constants in place: a run calls nothing, so no run of a body
// starts while another is under way.
constexpr int kMaxVariables = 64;
constexpr int kTempBase = kMaxVariables;
constexpr int kMaxTemps = 32;
constexpr int kConstBase = kTempBase + kMaxTemps;
constexpr int kMaxConstants = 32;
constexpr int kFrameSize = kConstBase + kMaxConstants;

// Operation codes: a binary operator's code is its BinOp value (NOT and
// "&" are never made), the others follow.
enum Code : uint8_t {
  kCopy = static_cast<uint8_t>(BinOp::OR) + 1,  // dst = a (a stored number: already rounded)
  kCopyLast,    // dst = the value the binary operation just before computed into a
  kJump,        // go to target
  kJumpUnless,  // go to target unless a is true
  kJumpIf,      // go to target when a is true
  kSetExit,     // RETURN or EXIT FUNCTION in a single-line IF branch: the body ends after the IF
  kEndIfExit,   // the end of such an IF: the body ends when kSetExit ran
  kEnd,         // the body ends
};

constexpr uint8_t code_of(BinOp op) { return static_cast<uint8_t>(op); }

// A condition whose top is a comparison jumps by one operation: the
// comparison's code with one of these bits (the BinOp values stay below
// them).
constexpr uint8_t kUnlessBit = 0x20;  // go to target unless a cmp b holds
constexpr uint8_t kIfBit = 0x40;      // go to target when a cmp b holds
static_assert(code_of(BinOp::OR) < kUnlessBit && kEnd < kUnlessBit);

struct Op {
  uint8_t code = kEnd;
  bool round = false;  // a binary operator's result stored into a variable
  uint8_t dst = 0;
  uint8_t a = 0;
  uint8_t b = 0;
  int32_t target = 0;  // a jump's operation index (its statement index while compiling)
  uint64_t mark = 0;   // the written bit of dst when it is a variable not the call's own
};

// What a variable is to the call.
enum class Role : uint8_t { kParam, kResult, kLocal, kOther };

struct BodyVariable {
  VarSlot slot = -1;
  var_store::Variable* var = nullptr;  // the slot's variable (the store never moves one)
  Role role = Role::kOther;
  bool read = false;  // an expression reads it
  bool let = false;   // a LET stores into it (RETURN stores into the result without the LET's check)
};

}  // namespace

struct CompiledBody {
  std::vector<BodyVariable> vars;  // register i holds vars[i]: the parameters first, then the result
  std::vector<double> constants;   // registers kConstBase ...
  std::array<double, kFrameSize> frame{};  // the registers
  uint8_t result_reg = 0;          // the result variable's register
  int32_t loop_depth = 0;          // WHILE loops nested in the body
  std::vector<Op> ops;
};

void CompiledBodyFree::operator()(CompiledBody* body) const { delete body; }

namespace {

// The compiler runs once for each FUNCTION: its functions are marked cold,
// which keeps them small and away from the code that runs on every call.
class Compiler {
 public:
  Compiler(const Program& body, VarSlot result, std::span<const VarSlot> params) : body_(body) {
    for (VarSlot slot : params) out_.vars.push_back({slot, &var_store::var(slot), Role::kParam});
    out_.vars.push_back({result, &var_store::var(result), Role::kResult});
    out_.result_reg = static_cast<uint8_t>(params.size());
  }

  [[gnu::cold]] bool compile() {
    const int32_t count = body_.count();
    if (!find_loops()) return false;
    labels_.assign(static_cast<size_t>(count) + 1, 0);
    for (int32_t pc = 0; pc < count; ++pc)
      if (!statement(pc)) return false;
    labels_[static_cast<size_t>(count)] = static_cast<int32_t>(out_.ops.size());
    emit({.code = kEnd});
    for (const size_t at : patches_) {
      Op& op = out_.ops[at];
      op.target = labels_[static_cast<size_t>(std::min(op.target, count))];
    }
    forward_last_values();
    return ok_;
  }

  CompiledBody& result() { return out_; }

 private:
  const Program& body_;
  CompiledBody out_;
  std::vector<int32_t> owner_;    // by statement: the innermost WHILE of the body holding it, or -1
  std::vector<int32_t> labels_;   // by statement: its first operation
  std::vector<size_t> patches_;   // jumps whose target is a statement index
  int temps_ = 0;                 // temporaries taken by the statement being compiled
  bool prefix_ = true;            // no statement but LOCAL seen yet
  bool may_exit_ = false;         // the statement being compiled holds a RETURN in a branch
  bool ok_ = true;                // no register limit reached

  static bool is_jump(uint8_t code) {
    return code == kJump || code == kJumpUnless || code == kJumpIf || (code & (kUnlessBit | kIfBit)) != 0;
  }

  // A copy of the register the binary operation before it wrote, with no
  // write of that register and no jump target between them, takes the
  // value the run loop still holds: the frame's copy was only just stored,
  // and reading it back would lengthen the path from a loop pass's value
  // to the next one's (t = a MOD b: a = b: b = t).
  [[gnu::cold]] void forward_last_values() {
    std::vector<bool> target(out_.ops.size(), false);
    for (const Op& op : out_.ops)
      if (is_jump(op.code)) target[static_cast<size_t>(op.target)] = true;
    int last = -1;
    for (size_t i = 0; i < out_.ops.size(); ++i) {
      Op& op = out_.ops[i];
      if (target[i]) last = -1;
      if (op.code < kCopy) {
        last = op.dst;
      } else if (op.code == kCopy && op.a == last) {
        op.code = kCopyLast;
      } else if (op.code == kCopy && op.dst == last) {
        last = -1;
      }
    }
  }

  const StmtNode* at(int32_t pc) const { return body_.items[static_cast<size_t>(pc)].get(); }

  [[gnu::cold]] void emit(const Op& op) { out_.ops.push_back(op); }

  // A jump to statement `target`, resolved when every label is known.
  [[gnu::cold]] void emit_jump(uint8_t code, uint8_t a, int32_t target) {
    patches_.push_back(out_.ops.size());
    emit({.code = code, .a = a, .target = target});
  }

  // Every WHILE's WEND is its own and the loops nest; owner_ tells which
  // loop each statement belongs to (a WEND to its own, its WHILE to the
  // one around it).
  [[gnu::cold]] bool find_loops() {
    const int32_t count = body_.count();
    owner_.assign(static_cast<size_t>(count), -1);
    std::vector<int32_t> open;
    for (int32_t pc = 0; pc < count; ++pc) {
      owner_[static_cast<size_t>(pc)] = open.empty() ? -1 : open.back();
      const StmtNode* node = at(pc);
      if (!node) continue;
      if (node->kind == StmtKind::WHILE) {
        const int32_t w = node->as<WhileStmt>().wend_index;
        if (w <= pc || w >= count || !at(w) || at(w)->kind != StmtKind::WEND || at(w)->as<WendStmt>().while_index != pc)
          return false;
        if (!open.empty() && w >= wend_of(open.back())) return false;
        open.push_back(pc);
        out_.loop_depth = std::max(out_.loop_depth, static_cast<int32_t>(open.size()));
      } else if (node->kind == StmtKind::WEND) {
        if (open.empty() || wend_of(open.back()) != pc) return false;
        open.pop_back();
      }
    }
    return open.empty();
  }

  [[gnu::cold]] int32_t wend_of(int32_t while_pc) const { return at(while_pc)->as<WhileStmt>().wend_index; }

  [[gnu::cold]] int32_t owner_of(int32_t pc) const { return pc >= body_.count() ? -1 : owner_[static_cast<size_t>(pc)]; }

  // A jump from a statement of loop `owner` to `target` that stays in that
  // loop's body (or, outside every loop, outside all of them): the loop
  // stack would then be as the jumps of the statements here assume.
  [[gnu::cold]] bool stays(int32_t owner, int32_t target) const { return target >= 0 && owner_of(target) == owner; }

  // The statement goes on at its next one.
  [[gnu::cold]] bool fall(const StmtNode& node, int32_t pc) {
    if (node.next <= pc || !stays(owner_of(pc), node.next)) return false;
    if (node.next != pc + 1) emit_jump(kJump, 0, node.next);
    return true;
  }

  // ---- Registers ----

  [[gnu::cold]] uint8_t variable(VarSlot slot) {
    for (size_t i = 0; i < out_.vars.size(); ++i)
      if (out_.vars[i].slot == slot) return static_cast<uint8_t>(i);
    if (out_.vars.size() >= static_cast<size_t>(kMaxVariables)) {
      ok_ = false;
      return 0;
    }
    out_.vars.push_back({slot, &var_store::var(slot), Role::kOther});
    return static_cast<uint8_t>(out_.vars.size() - 1);
  }

  [[gnu::cold]] uint64_t mark_of(uint8_t reg) const {
    return reg < out_.vars.size() && out_.vars[reg].role == Role::kOther ? uint64_t{1} << reg : 0;
  }

  [[gnu::cold]] uint8_t constant(double x) {
    for (size_t i = 0; i < out_.constants.size(); ++i)
      if (std::memcmp(&out_.constants[i], &x, sizeof x) == 0) return static_cast<uint8_t>(kConstBase + i);
    if (out_.constants.size() >= static_cast<size_t>(kMaxConstants)) {
      ok_ = false;
      return kConstBase;
    }
    out_.constants.push_back(x);
    return static_cast<uint8_t>(kConstBase + out_.constants.size() - 1);
  }

  [[gnu::cold]] uint8_t temp() {
    if (temps_ >= kMaxTemps) {
      ok_ = false;
      return kTempBase;
    }
    return static_cast<uint8_t>(kTempBase + temps_++);
  }

  // ---- Expressions ----

  // A register holding the value of e, a number-only tree without array
  // elements, NOT or "&"; false when e is none.
  [[gnu::cold]] bool operand(const ExprNode* e, uint8_t& reg) {
    if (!e || !is_plain_expression(e)) return false;
    switch (e->kind) {
      case ExprKind::NUMBER: reg = constant(e->number); return ok_;
      case ExprKind::IDENT:
        reg = variable(e->ident.slot);
        out_.vars[reg].read = true;
        return ok_;
      case ExprKind::BINOP: reg = temp(); return ok_ && binary(*e, reg, false);
      default: return false;
    }
  }

  // dst = left op right, rounded when dst is a variable.
  [[gnu::cold]] bool binary(const ExprNode& e, uint8_t dst, bool round) {
    if (e.bop == BinOp::NOT || e.bop == BinOp::CONCAT) return false;
    uint8_t a = 0;
    uint8_t b = 0;
    if (!operand(e.left.get(), a) || !operand(e.right.get(), b)) return false;
    emit({.code = code_of(e.bop), .round = round, .dst = dst, .a = a, .b = b, .mark = mark_of(dst)});
    return true;
  }

  // Stores the number-only value x into the variable of `slot` (LET v = x
  // and RETURN x alike store a number's 16-digit rounding).
  [[gnu::cold]] bool store(VarSlot slot, const ExprNode* x, bool let) {
    if (!x || !is_plain_expression(x)) return false;
    const uint8_t dst = variable(slot);
    if (!ok_) return false;
    if (let) out_.vars[dst].let = true;
    // A comparison or logical operator on top would store a boolean.
    if (x->kind == ExprKind::BINOP) return is_arithmetic(x->bop) && binary(*x, dst, true);
    uint8_t src = 0;
    if (x->kind == ExprKind::NUMBER) {
      src = constant(round_to_16_digits(x->number));
    } else if (!operand(x, src)) {
      return false;
    }
    emit({.code = kCopy, .dst = dst, .a = src, .mark = mark_of(dst)});
    return ok_;
  }

  // Goes to statement `target` when the condition is false (code
  // kJumpUnless) or true (kJumpIf).
  [[gnu::cold]] bool test(const ExprNode* condition, uint8_t code, int32_t target) {
    if (condition && is_plain_expression(condition) && condition->kind == ExprKind::BINOP &&
        is_comparison(condition->bop)) {
      uint8_t a = 0;
      uint8_t b = 0;
      if (!operand(condition->left.get(), a) || !operand(condition->right.get(), b)) return false;
      emit_jump(code_of(condition->bop) | (code == kJumpIf ? kIfBit : kUnlessBit), a, target);
      out_.ops.back().b = b;
      return true;
    }
    uint8_t reg = 0;
    if (!operand(condition, reg)) return false;
    emit_jump(code, reg, target);
    return true;
  }

  // ---- Statements ----

  [[gnu::cold]] bool statement(int32_t pc) {
    labels_[static_cast<size_t>(pc)] = static_cast<int32_t>(out_.ops.size());
    temps_ = 0;
    may_exit_ = false;
    const StmtNode* node = at(pc);
    if (!node) return true;  // the run loop goes on at the next index
    if (node->kind != StmtKind::LOCAL && node->kind != StmtKind::NOP) prefix_ = false;
    const int32_t owner = owner_of(pc);
    switch (node->kind) {
      case StmtKind::NOP:
      case StmtKind::ELSE:
      case StmtKind::ENDIF: return fall(*node, pc);
      case StmtKind::LET: return let(node->as<LetStmt>()) && fall(*node, pc);
      case StmtKind::IF: return if_statement(node->as<IfStmt>(), owner) && fall(*node, pc);
      case StmtKind::ELSEIF: {
        const ElseIfStmt& s = node->as<ElseIfStmt>();
        return branch_test(s.condition.get(), s.next_branch, owner) && fall(*node, pc);
      }
      case StmtKind::WHILE: return while_statement(node->as<WhileStmt>(), *node, pc);
      case StmtKind::WEND: return wend(node->as<WendStmt>(), *node, pc);
      case StmtKind::BREAK:
      case StmtKind::CONTINUE: return loop_jump(*node, owner);
      case StmtKind::RETURN: return return_statement(node->as<ReturnStmt>()) && end();
      case StmtKind::EXIT_SUB: return end();
      case StmtKind::LOCAL: return prefix_ && local(node->as<LocalStmt>()) && fall(*node, pc);
      default: return false;
    }
  }

  [[gnu::cold]] bool end() {
    emit({.code = kEnd});
    return true;
  }

  // v = x
  [[gnu::cold]] bool let(const LetStmt& s) {
    if (s.op != AssignOp::SET || s.index1 || s.index2) return false;
    return store(var_slot(s.target), s.value.get(), true);
  }

  [[gnu::cold]] bool return_statement(const ReturnStmt& s) { return !s.value || store(out_.vars[out_.result_reg].slot, s.value.get(), false); }

  // A block IF or ELSEIF: on to its next branch when the condition is false.
  [[gnu::cold]] bool branch_test(const ExprNode* condition, int32_t next_branch, int32_t owner) {
    if (next_branch < 0) {
      uint8_t reg = 0;
      return operand(condition, reg);  // false goes on as true does
    }
    return stays(owner, next_branch) && test(condition, kJumpUnless, next_branch);
  }

  [[gnu::cold]] bool if_statement(const IfStmt& s, int32_t owner) {
    if (s.is_block()) return branch_test(s.condition.get(), s.next_branch, owner);
    if (!s.then_label.empty() || (s.else_part && s.else_part->kind != StmtKind::BLOCK)) return false;
    if (!single_line_if(s, owner)) return false;
    if (may_exit_) emit({.code = kEndIfExit});
    return true;
  }

  // IF c THEN stmts [ELSE stmts], the branches run statement by statement
  // until one jumps.
  [[gnu::cold]] bool single_line_if(const IfStmt& s, int32_t owner) {
    if (!s.then_block || s.then_block->kind != StmtKind::BLOCK) return false;
    uint8_t reg = 0;
    if (!operand(s.condition.get(), reg)) return false;
    const size_t skip = out_.ops.size();
    emit({.code = kJumpUnless, .a = reg});
    if (!block(s.then_block->as<BlockStmt>(), owner)) return false;
    if (s.else_part) {
      const size_t over = out_.ops.size();
      emit({.code = kJump});
      out_.ops[skip].target = static_cast<int32_t>(out_.ops.size());
      if (!block(s.else_part->as<BlockStmt>(), owner)) return false;
      out_.ops[over].target = static_cast<int32_t>(out_.ops.size());
    } else {
      out_.ops[skip].target = static_cast<int32_t>(out_.ops.size());
    }
    return true;
  }

  [[gnu::cold]] bool block(const BlockStmt& b, int32_t owner) {
    for (const StmtPtr& stmt : b.stmts) {
      if (!stmt) continue;
      switch (stmt->kind) {
        case StmtKind::LET:
          if (!let(stmt->as<LetStmt>())) return false;
          break;
        case StmtKind::RETURN:
          if (!return_statement(stmt->as<ReturnStmt>())) return false;
          [[fallthrough]];
        case StmtKind::EXIT_SUB:
          emit({.code = kSetExit});
          may_exit_ = true;
          break;
        case StmtKind::BREAK:
        case StmtKind::CONTINUE:
          // The jump ends the branch; a RETURN before it has ended the body.
          if (may_exit_) emit({.code = kEndIfExit});
          if (!loop_jump(*stmt, owner)) return false;
          break;
        case StmtKind::IF: {
          const IfStmt& inner = stmt->as<IfStmt>();
          if (!inner.then_label.empty() || (inner.else_part && inner.else_part->kind != StmtKind::BLOCK) ||
              !single_line_if(inner, owner))
            return false;
          break;
        }
        default: return false;
      }
    }
    return true;
  }

  // WHILE c: past its WEND when c is false.
  [[gnu::cold]] bool while_statement(const WhileStmt& s, const StmtNode& node, int32_t pc) {
    return node.next == pc + 1 && stays(owner_of(pc), s.wend_index + 1) &&
           test(s.condition.get(), kJumpUnless, s.wend_index + 1);
  }

  // WEND: back to the statement after the WHILE while its condition holds.
  [[gnu::cold]] bool wend(const WendStmt& s, const StmtNode& node, int32_t pc) {
    const int32_t head = s.while_index;
    if (node.next <= pc || !stays(owner_of(head), node.next)) return false;
    if (!test(at(head)->as<WhileStmt>().condition.get(), kJumpIf, head + 1)) return false;
    if (node.next != pc + 1) emit_jump(kJump, 0, node.next);
    return true;
  }

  // BREAK leaves the innermost loop, CONTINUE goes to its WEND; the
  // innermost loop must be one of the body's.
  [[gnu::cold]] bool loop_jump(const StmtNode& node, int32_t owner) {
    if (owner < 0 || node.as<ArgumentStmt>().argument) return false;
    const int32_t w = wend_of(owner);
    emit_jump(kJump, 0, node.kind == StmtKind::BREAK ? w + 1 : w);
    return true;
  }

  // LOCAL names (before every other statement): each becomes the call's
  // own and starts at 0. A name that differs from another of the call's
  // own in letter case only is left to the general way (its binding is
  // shared with that one's).
  [[gnu::cold]] bool local(const LocalStmt& s) {
    for (const std::string& name : s.names) {
      if (name.empty() || name.back() == '$') return false;
      const VarSlot slot = var_slot(name);
      for (const BodyVariable& v : out_.vars)
        if (v.slot != slot && var_fold(v.slot) == var_fold(slot)) return false;
      const uint8_t reg = variable(slot);
      if (!ok_) return false;
      if (out_.vars[reg].role == Role::kOther) out_.vars[reg].role = Role::kLocal;
      emit({.code = kCopy, .dst = reg, .a = constant(0.0)});
    }
    return ok_;
  }
};

// ---- Running ----

// The operands a \ or MOD takes here: 32-bit integers (round_to_int32
// notes those beyond 32 bits; other fractions are rare enough to leave to
// the general way) and, for \, not the one quotient that wraps.
template <BinOp op>
[[gnu::always_inline]] inline bool quiet_whole_operands(double a, double b) {
  const auto whole = [](double x) {
    return x >= -2147483648.0 && x <= 2147483647.0 && static_cast<double>(static_cast<int32_t>(x)) == x;
  };
  return whole(a) && whole(b) && (op == BinOp::MOD || a != -2147483648.0);
}

// The registers while the operations run, with the one written last also
// held by the run loop: an operand that is that register is taken from
// there rather than read back from the frame just after the store, which
// would lengthen the path from one loop pass's value to the next one's.
struct Registers {
  double* r;
  uint64_t written = 0;  // the marks of the variables written
  double last = 0.0;     // the value the last binary operation computed
  uint8_t recent = 0xff; // the register written last (0xff: none)
  double recent_value = 0.0;

  [[gnu::always_inline]] double read(uint8_t i) const { return i == recent ? recent_value : r[i]; }
  [[gnu::always_inline]] void write(const Op& o, double v) {
    r[o.dst] = v;
    recent = o.dst;
    recent_value = v;
    written |= o.mark;
  }
};

// One binary operation by number_rule; false when the rule would note or
// report something.
template <BinOp op>
[[gnu::always_inline]] inline bool apply(const Op& o, Registers& regs) {
  const double a = regs.read(o.a);
  const double b = regs.read(o.b);
  if constexpr (op == BinOp::DIV) {
    if (b == 0.0) return false;
  }
  if constexpr (op == BinOp::IDIV || op == BinOp::MOD) {
    if (!quiet_whole_operands<op>(a, b)) return false;
  }
  const PlainResult x = number_rule<op>(a, b);
  if (x.kind == 0) return false;
  if constexpr (op == BinOp::ADD || op == BinOp::MUL) {
    // Which of two NaNs a sum or a product gives depends on the order in
    // which the machine code takes the operands, which the compiler picks
    // for each evaluator: that case is left to the general way.
    if (std::isnan(x.value) && std::isnan(a) && std::isnan(b)) [[unlikely]] return false;
  }
  // A 32-bit integer from \ or MOD is its own 16-digit rounding.
  constexpr bool whole = op == BinOp::IDIV || op == BinOp::MOD;
  regs.last = whole || !o.round ? x.value : round_to_16_digits(x.value);
  regs.write(o, regs.last);
  return true;
}

// Whether the comparison of a jump holds, by number_rule.
template <BinOp op>
[[gnu::always_inline]] inline bool holds(const Op& o, const Registers& regs) {
  return number_truth(number_rule<op>(regs.read(o.a), regs.read(o.b)).value);
}

// The operation after a comparison jump: its target when the comparison's
// truth is `when`, else the next one.
template <BinOp op, bool when>
[[gnu::always_inline]] inline const Op* jump(const Op* o, const Op* ops, const Registers& regs) {
  return holds<op>(*o, regs) == when ? ops + o->target : o + 1;
}

// Runs the operations; false when one gave up.
bool run_ops(const Op* ops, double* r, uint64_t& written) {
  bool exiting = false;
  Registers regs{r};
  for (const Op* op = ops;;) {
    bool ok = true;
    switch (op->code) {
      case code_of(BinOp::ADD): ok = apply<BinOp::ADD>(*op, regs); break;
      case code_of(BinOp::SUB): ok = apply<BinOp::SUB>(*op, regs); break;
      case code_of(BinOp::MUL): ok = apply<BinOp::MUL>(*op, regs); break;
      case code_of(BinOp::DIV): ok = apply<BinOp::DIV>(*op, regs); break;
      case code_of(BinOp::POW): ok = apply<BinOp::POW>(*op, regs); break;
      case code_of(BinOp::IDIV): ok = apply<BinOp::IDIV>(*op, regs); break;
      case code_of(BinOp::MOD): ok = apply<BinOp::MOD>(*op, regs); break;
      case code_of(BinOp::EQ): ok = apply<BinOp::EQ>(*op, regs); break;
      case code_of(BinOp::NE): ok = apply<BinOp::NE>(*op, regs); break;
      case code_of(BinOp::LT): ok = apply<BinOp::LT>(*op, regs); break;
      case code_of(BinOp::GT): ok = apply<BinOp::GT>(*op, regs); break;
      case code_of(BinOp::LE): ok = apply<BinOp::LE>(*op, regs); break;
      case code_of(BinOp::GE): ok = apply<BinOp::GE>(*op, regs); break;
      case code_of(BinOp::AND): ok = apply<BinOp::AND>(*op, regs); break;
      case code_of(BinOp::OR): ok = apply<BinOp::OR>(*op, regs); break;
      case code_of(BinOp::XOR): ok = apply<BinOp::XOR>(*op, regs); break;
      case kCopyLast: regs.write(*op, regs.last); break;
      case kCopy: regs.write(*op, regs.read(op->a)); break;
      case kJump: op = ops + op->target; continue;
      case kJumpUnless:
        if (!number_truth(regs.read(op->a))) {
          op = ops + op->target;
          continue;
        }
        break;
      case kJumpIf:
        if (number_truth(regs.read(op->a))) {
          op = ops + op->target;
          continue;
        }
        break;
      case kUnlessBit | code_of(BinOp::EQ): op = jump<BinOp::EQ, false>(op, ops, regs); continue;
      case kIfBit | code_of(BinOp::EQ): op = jump<BinOp::EQ, true>(op, ops, regs); continue;
      case kUnlessBit | code_of(BinOp::NE): op = jump<BinOp::NE, false>(op, ops, regs); continue;
      case kIfBit | code_of(BinOp::NE): op = jump<BinOp::NE, true>(op, ops, regs); continue;
      case kUnlessBit | code_of(BinOp::LT): op = jump<BinOp::LT, false>(op, ops, regs); continue;
      case kIfBit | code_of(BinOp::LT): op = jump<BinOp::LT, true>(op, ops, regs); continue;
      case kUnlessBit | code_of(BinOp::GT): op = jump<BinOp::GT, false>(op, ops, regs); continue;
      case kIfBit | code_of(BinOp::GT): op = jump<BinOp::GT, true>(op, ops, regs); continue;
      case kUnlessBit | code_of(BinOp::LE): op = jump<BinOp::LE, false>(op, ops, regs); continue;
      case kIfBit | code_of(BinOp::LE): op = jump<BinOp::LE, true>(op, ops, regs); continue;
      case kUnlessBit | code_of(BinOp::GE): op = jump<BinOp::GE, false>(op, ops, regs); continue;
      case kIfBit | code_of(BinOp::GE): op = jump<BinOp::GE, true>(op, ops, regs); continue;
      case kSetExit: exiting = true; break;
      case kEndIfExit:
        if (!exiting) break;
        [[fallthrough]];
      case kEnd: written = regs.written; return true;
      default: __builtin_unreachable();  // NOT and "&" are never made, nor other codes
    }
    if (!ok) return false;
    ++op;
  }
}

// The registers of the variables as the call starts; false when one the
// body reads is no plain number or one it stores into would not take a
// number stored in place.
bool load_variables(const CompiledBody& body, const double* args, double* r) {
  const BodyVariable* vars = body.vars.data();
  const size_t count = body.vars.size();
  for (size_t i = 0; i < count; ++i) {
    const BodyVariable& v = vars[i];
    const var_store::Variable& var = *v.var;
    if (v.let && !var.writes_plain) return false;
    if (v.role == Role::kOther) {
      double x = 0.0;
      if (var_plain_number(var, x) != 1 && v.read) return false;
      r[i] = x;
      continue;
    }
    if (!var.reads_plain) return false;
    // A parameter is bound as var_set_number binds it; the result variable
    // and the LOCAL names start at 0.
    r[i] = v.role == Role::kParam ? round_to_16_digits(args[i]) : 0.0;
  }
  return true;
}

// The variables that are not the call's own get what was stored into them.
void write_back(const CompiledBody& body, const double* r, uint64_t written) {
  for (; written != 0; written &= written - 1) {
    const auto i = static_cast<size_t>(__builtin_ctzll(written));
    body.vars[i].var->value.put_rounded(r[i]);
  }
}

}  // namespace

[[gnu::cold]] CompiledBodyPtr compile_body(const Program& body, VarSlot result, std::span<const VarSlot> params) {
  if (params.size() >= static_cast<size_t>(kMaxVariables)) return nullptr;
  Compiler compiler(body, result, params);
  if (!compiler.compile()) return nullptr;
  CompiledBodyPtr compiled(new CompiledBody(std::move(compiler.result())));
  std::copy(compiled->constants.begin(), compiled->constants.end(), compiled->frame.begin() + kConstBase);
  return compiled;
}

BodyRun run_compiled_body(CompiledBody& body, const double* args, double& result) {
  if (exec_state().loop_stack.top + 1 + body.loop_depth > LOOP_STACK_SIZE) return BodyRun::kRefused;
  double* r = body.frame.data();
  if (!load_variables(body, args, r)) return BodyRun::kRefused;
  uint64_t written = 0;
  if (!run_ops(body.ops.data(), r, written)) return BodyRun::kGaveUp;
  write_back(body, r, written);
  result = r[body.result_reg];
  return BodyRun::kDone;
}

}  // namespace tarvel
