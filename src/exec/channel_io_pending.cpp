// Placeholders for PRINT # and INPUT # until the file-channel code defines
// exec_print_channel and exec_input_channel (then this file goes): every
// channel counts as not open, which halts the run.
#include <string>

#include "eval/evaluator.h"
#include "eval/arg_rules.h"
#include "exec/print_input.h"
#include "exec/runtime.h"
#include "text/number_text.h"

namespace tarvel {

namespace {

bool channel_not_open(const ExprNode* channel) {
  const Value* v = evaluate(channel);
  const double n = v->is_number ? v->number : 0.0;
  return runtime_error("File channel not open: #", integer_text(to_count(n)));
}

}  // namespace

bool exec_print_channel(const PrintStmt& stmt) { return channel_not_open(stmt.channel.get()); }
bool exec_input_channel(const InputStmt& stmt) { return channel_not_open(stmt.channel.get()); }

}  // namespace tarvel
