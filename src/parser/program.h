#pragma once
// The program parse loop, the label tables and block matching.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "lexer/token.h"

namespace tarvel {

struct Program;  // ast/stmt.h

// Label -> statement index. Labels of the main program and of each
// procedure body are kept as written (case-sensitive); the DATA label table
// keys are lowercased (RESTORE is case-insensitive) and map to the number of
// DATA expressions collected before the label.
struct LabelTable {
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int32_t, Hash, std::equal_to<>> entries;

  // A label defined twice keeps the later position.
  void set(std::string_view label, int32_t index);
  std::optional<int32_t> find(std::string_view label) const;
  void clear() { entries.clear(); }
};
using DataLabelTable = LabelTable;

// Parses the whole token list into the main program, filling `labels` (the
// main LabelTable) and the parse-time tables; resets the syntax-error count
// first and runs block matching at the end. Always returns a program.
std::unique_ptr<Program> parse_program(const TokenList& tokens, LabelTable& labels);
// The same from the text, scanned as the parse goes: only the tokens of the
// line being parsed are held at any time. text must outlive the call.
std::unique_ptr<Program> parse_program(std::string_view text, LabelTable& labels);

// Parses one entry of an interactive session the same way, into its own
// program and labels, keeping the TYPEs, SUBs, FUNCTIONs and DATA labels
// that earlier entries defined; data_before is the number of DATA values
// those entries collected (where this entry's DATA labels start counting).
std::unique_ptr<Program> parse_entry(std::string_view text, LabelTable& labels, int32_t data_before);

// Checks GOTO/GOSUB/IF...GOTO labels against `labels` and links the block
// statements (WHILE/WEND, DO/LOOP, IF/ELSEIF/ELSE/END IF, FOR/NEXT,
// SELECT/CASE/END SELECT) by statement index. Each message adds one
// (uncapped) syntax error. Also run on each procedure body.
void match_blocks(Program& program, const LabelTable& labels);

// Where execution goes when it reaches index pc without a jump: pc itself,
// or the END IF when pc is an ELSEIF or ELSE (the branch before it ends).
int32_t fall_through_index(const Program& program, int32_t pc);

// The table that receives top-level labels while parsing (the main
// program's). The procedure definition parser sets its own table aside and
// restores it.
LabelTable* current_label_table();
void set_current_label_table(LabelTable* table);

// Lowercased label -> DATA position, filled at top level while parsing.
DataLabelTable& data_label_table();

}  // namespace tarvel
