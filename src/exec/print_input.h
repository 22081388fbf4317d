#pragma once
// PRINT and INPUT / LINE INPUT. Each returns `jumped`: false normally, true
// after a halting runtime error.

#include <string_view>

#include "ast/stmt.h"
#include "exec/print_zones.h"

namespace tarvel {

// PRINT [USING fmt;] items on the console, or PRINT # when the statement has
// a channel (handed to exec_print_channel).
bool exec_print(const PrintStmt& stmt);
// INPUT / LINE INPUT from the keyboard, or from a channel (handed to
// exec_input_channel).
bool exec_input(const InputStmt& stmt);

// The items of a PRINT (after the channel) written to dest: values, TAB,
// SPC, COLOR (console only), separators and the final line end. On the
// console values get their colours; elsewhere they are plain text. Used by
// exec_print for the console and by PRINT # with a file destination.
void print_items(const PrintStmt& stmt, PrintDest& dest);

// Assigns one INPUT field to a variable: the text itself for a name ending
// in "$", else number_to_text(text_to_number(field)).
void assign_input_field(std::string_view var_name, std::string_view field);

// The channel forms, provided by the file-channel code
// (channel_io_pending.cpp holds placeholders until then).
bool exec_print_channel(const PrintStmt& stmt);
bool exec_input_channel(const InputStmt& stmt);

}  // namespace tarvel
