// PRINT and INPUT on the console.
#include "exec/print_input.h"

#include <optional>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "eval/arg_rules.h"
#include "eval/colours.h"
#include "eval/evaluator.h"
#include "eval/variables.h"
#include "exec/runtime.h"
#include "exec/write_errors.h"
#include "parser/parser.h"
#include "platform/platform.h"
#include "text/input_items.h"
#include "text/number_text.h"
#include "text/print_using.h"

namespace tarvel {

namespace {

// Console colours of printed values by kind.
constexpr int kColourTrue = 10;
constexpr int kColourFalse = 12;
constexpr int kColourRational = 13;
constexpr int kColourComplex = 11;
constexpr int kColourNumber = 14;
// A text item in the current colours, but never black on black.
constexpr int kColourTextOnBlack = 7;

bool ends_with_dollar(std::string_view name) {
  const std::string_view t = trim_spaces(name);
  return !t.empty() && t.back() == '$';
}

// A value as PRINT shows it, with the colour it is shown in on the console
// (-1: the text colours).
int display_colour(const Value& v) {
  if (v.is_boolean) return v.number != 0.0 ? kColourTrue : kColourFalse;
  if (v.is_rational) return kColourRational;
  if (v.is_complex) return kColourComplex;
  if (v.is_number) return kColourNumber;
  return -1;
}

// One value item: through the USING format when there is one (no colour),
// else its display text in its colour, then back to the current colours.
void print_value(const Value& v, const std::string& format, PrintDest& dest) {
  if (!format.empty()) {
    dest.write(dest.context, format_using_item(format, using_item(v)));
    return;
  }
  const int colour = display_colour(v);
  if (dest.is_console) {
    if (colour >= 0) {
      platform::console_set_foreground(colour);
    } else {
      platform::console_set_colours(current_fg == 0 ? kColourTextOnBlack : current_fg, current_bg);
    }
  }
  if (v.is_boolean) {
    dest.write(dest.context, v.number != 0.0 ? "true" : "false");
  } else if (v.is_number) {
    char buf[32];
    if (!v.is_rational && !v.is_complex) {
      dest.write(dest.context, std::string_view(buf, static_cast<size_t>(number_to_chars(v.number, buf))));
    } else {
      dest.write(dest.context, value_to_display_text(v));
    }
  } else {
    dest.write(dest.context, v.text);
  }
  if (dest.is_console) platform::console_set_colours(current_fg, current_bg);
}

// COLOR(fg [, bg]) item: sets the console only; the current colours stay.
void print_colour(const PrintItem& item) {
  const int fg = colour_number(evaluate(item.expr.get()));
  if (item.expr2) {
    const int bg = colour_number(evaluate(item.expr2.get()));
    platform::console_set_colours(fg, bg);
  } else {
    platform::console_set_foreground(fg);
  }
}

double number_of_expr(const ExprNode* e) {
  const Value* v = evaluate(e);
  return v->is_number ? v->number : 0.0;
}

// Stores the batch-mode answer or an end-of-input default in every variable.
void assign_all(const InputStmt& stmt, std::string_view text_answer, std::string_view number_answer) {
  for (const std::string& name : stmt.var_names)
    assign_input_field(name, ends_with_dollar(name) ? text_answer : number_answer);
}

}  // namespace

void print_items(const PrintStmt& stmt, PrintDest& dest) {
  std::string format;
  if (stmt.using_format) {
    const Value* f = evaluate(stmt.using_format.get());
    if (!f->is_number) format = f->text;
  }
  for (const PrintItem& item : stmt.items) {
    if (item.is_tab) {
      tab_to_column(dest, number_of_expr(item.expr.get()));
    } else if (item.is_spc) {
      write_spaces(dest, number_of_expr(item.expr.get()));
    } else if (item.is_color) {
      if (dest.is_console) print_colour(item);
    } else if (item.expr) {
      print_value(*evaluate(item.expr.get()), format, dest);
    }
    if (item.separator == PrintSeparator::COMMA) advance_to_next_zone(dest);
  }
  if (!stmt.trailing_separator) dest.newline(dest.context);
}

// PRINT [USING fmt;] item {sep item} [sep]
bool exec_print(const PrintStmt& stmt) {
  if (stmt.channel) return exec_print_channel(stmt);
  PrintDest dest = console_dest();
  print_items(stmt, dest);
  // Output that can no longer be written ends the run (a script printing
  // for ever to a full disk would never end otherwise).
  tell_console_write_error();
  return halted();
}

void assign_input_field(std::string_view var_name, std::string_view field) {
  const VarSlot slot = var_slot(var_name);
  if (ends_with_dollar(var_name)) {
    var_set_text(slot, field);
  } else {
    var_set_number(slot, text_to_number(field));
  }
}

// [LINE] INPUT ["prompt" (;|,)] var {, var}: one line from the keyboard,
// split at commas outside quotes; too few fields asks again.
bool exec_input(const InputStmt& stmt) {
  if (stmt.channel) return exec_input_channel(stmt);
  if (batch_mode) {
    assign_all(stmt, "test", "1");
    return false;
  }
  std::string prompt = stmt.prompt;
  if (stmt.add_question) prompt += "? ";
  const bool whole_line = stmt.var_names.size() == 1 && ends_with_dollar(stmt.var_names[0]);
  for (;;) {
    const std::optional<std::string> line = platform::console_read_line(prompt, stmt.keep_line);
    if (!line) {
      assign_all(stmt, "", "0");
      return false;
    }
    if (whole_line) {
      assign_input_field(stmt.var_names[0], *line);
      return false;
    }
    const std::vector<std::string> fields = split_input_line(*line);
    if (fields.size() >= stmt.var_names.size()) {
      for (size_t i = 0; i < stmt.var_names.size(); ++i) assign_input_field(stmt.var_names[i], fields[i]);
      return false;
    }
    platform::console_write("?Redo from start");
    platform::console_newline();
  }
}

}  // namespace tarvel
