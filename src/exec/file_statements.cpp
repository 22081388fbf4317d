// OPEN, CLOSE, SEEK, KILL and NAME.
#include <cmath>
#include <string>

#include "eval/arg_rules.h"
#include "eval/evaluator.h"
#include "exec/channels.h"
#include "exec/runtime.h"

namespace tarvel {
namespace {

// Largest SEEK position kept exactly; larger ones are clamped (no file is
// that long).
constexpr double kMaxSeekPosition = 9.0e18;

// A channel number: the floor of the expression's number (a text is 0).
int32_t channel_number(const ExprNode* e) {
  const Value* v = evaluate(e);
  return to_count(v->is_number ? v->number : 0.0);
}

std::string text_of(const ExprNode* e) { return evaluate(e)->text; }

// A SEEK position: the number rounded to the nearest integer, ties to even.
int64_t position_number(const ExprNode* e) {
  const Value* v = evaluate(e);
  const double x = v->is_number ? std::nearbyint(v->number) : 0.0;
  if (std::isnan(x)) return 0;
  if (x > kMaxSeekPosition) return static_cast<int64_t>(kMaxSeekPosition);
  if (x < -kMaxSeekPosition) return -static_cast<int64_t>(kMaxSeekPosition);
  return static_cast<int64_t>(x);
}

}  // namespace

// OPEN file FOR mode AS [#]ch: a failed OPEN halts.
bool exec_open(const OpenStmt& stmt) {
  const std::string name = text_of(stmt.file_name.get());
  const int32_t c = channel_number(stmt.channel.get());
  return open_channel(name, stmt.mode, c) ? false : request_halt();
}

// CLOSE alone closes every channel; CLOSE #a, #b closes those (a bad
// number only warns).
bool exec_close(const CloseStmt& stmt) {
  if (stmt.channels.empty()) {
    close_all_channels();
    return false;
  }
  for (const ExprPtr& e : stmt.channels) {
    if (e) close_channel(channel_number(e.get()));
  }
  return halted();
}

// SEEK [#]ch, pos | KILL file | NAME old AS new: a failure halts.
bool exec_file_op(const FileOpStmt& stmt) {
  switch (stmt.op) {
    case FileOp::SEEK: {
      const int32_t c = channel_number(stmt.arg1.get());
      return seek_channel(c, position_number(stmt.arg2.get())) ? false : request_halt();
    }
    case FileOp::KILL: return kill_file(text_of(stmt.arg1.get())) ? false : request_halt();
    case FileOp::NAME: {
      const std::string old_name = text_of(stmt.arg1.get());
      return rename_file(old_name, text_of(stmt.arg2.get())) ? false : request_halt();
    }
  }
  return false;
}

}  // namespace tarvel
