// PRINT #, INPUT # and LINE INPUT #: PRINT items written to a channel's
// file, INPUT items read from it.
#include <string>

#include "eval/arg_rules.h"
#include "eval/evaluator.h"
#include "exec/channels.h"
#include "exec/print_input.h"
#include "exec/print_zones.h"
#include "exec/runtime.h"
#include "platform/channel_files.h"
#include "text/input_items.h"

namespace tarvel {
namespace {

// A channel's file as a PRINT destination. A FUNCTION among the items may
// close the channel or open another file on it: the channel is checked
// again whenever its file changed, and the rest of the PRINT goes to the
// channel's file of the moment, or the PRINT halts with the message a
// closed (or input) channel gives, instead of losing its items unsaid.
struct FileDest {
  int32_t channel;
  int32_t file;
  ChannelMode mode;
  bool failed = false;
};

Channel* live_channel(void* context) {
  auto* d = static_cast<FileDest*>(context);
  if (d->failed) return nullptr;
  Channel& ch = channel_entry(d->channel);
  if (ch.file == d->file && ch.mode == d->mode) return &ch;
  d->file = channel_for_io(d->channel, false, true);
  if (d->file == 0) {
    d->failed = true;
    request_halt();
    return nullptr;
  }
  d->mode = ch.mode;
  return &ch;
}

// The column counts characters: UTF-8 continuation bytes add nothing, and
// a CR or LF inside a text starts a new line.
void file_write(void* context, std::string_view text) {
  Channel* ch = live_channel(context);
  if (!ch) return;
  platform::file_write(ch->file, text);
  for (const char c : text) {
    if (c == '\n' || c == '\r') {
      ch->column = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++ch->column;
    }
  }
}

// Lines in files end in CR LF.
void file_newline(void* context) {
  Channel* ch = live_channel(context);
  if (!ch) return;
  platform::file_write(ch->file, "\r\n");
  ch->column = 0;
}

int64_t file_column(void* context) {
  const Channel* ch = live_channel(context);
  return ch ? ch->column : 0;
}

int32_t channel_number(const ExprNode* e) {
  const Value* v = evaluate(e);
  return to_count(v->is_number ? v->number : 0.0);
}

bool ends_with_dollar(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return !name.empty() && name.back() == '$';
}

ByteSource file_source(const int32_t& file) {
  return ByteSource{[&file] { return platform::file_peek_byte(file); },
                    [&file] { return platform::file_read_byte(file); }};
}

}  // namespace

// PRINT #ch, [USING fmt;] items: as on the console, without colours; zones,
// TAB and SPC count on the file's own line; lines end in CR LF.
bool exec_print_channel(const PrintStmt& stmt) {
  const int32_t c = channel_number(stmt.channel.get());
  const int32_t file = channel_for_io(c, false, true);
  if (file == 0) return request_halt();
  FileDest target{c, file, channel_entry(c).mode};
  PrintDest dest;
  dest.context = &target;
  dest.write = file_write;
  dest.newline = file_newline;
  dest.column = file_column;
  print_items(stmt, dest);
  // A FUNCTION among the items may have closed the channel (and told).
  if (!target.failed && channel_entry(c).file == target.file) tell_channel_write_error(c);
  return halted();
}

// INPUT #ch, vars: one item per variable, each continuing where the last
// ended; at the end of the file a text variable gets "" and a numeric one 0.
// LINE INPUT #ch, var$: the next line without its line end, "" at the end.
bool exec_input_channel(const InputStmt& stmt) {
  const int32_t c = channel_number(stmt.channel.get());
  const int32_t file = channel_for_io(c, true, false);
  if (file == 0) return request_halt();
  ByteSource source = file_source(file);
  if (stmt.is_line) {
    if (stmt.var_names.empty()) return false;
    const bool at_end = platform::file_at_end(file);
    assign_input_field(stmt.var_names[0], at_end ? std::string() : read_input_line(source));
    return false;
  }
  for (const std::string& name : stmt.var_names) {
    const bool text = ends_with_dollar(name);
    if (platform::file_at_end(file)) {
      assign_input_field(name, text ? "" : "0");
    } else {
      assign_input_field(name, read_input_item(source, !text));
    }
  }
  return false;
}

}  // namespace tarvel
