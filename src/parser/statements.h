#pragma once
// The statement parsers: one statement's tokens to one StmtNode.

#include "ast/stmt.h"
#include "parser/parser.h"

namespace tarvel {

// Parses the statement at the cursor, dispatching on its first word.
// Returns null without consuming anything when the current token is not a
// word. On a failure it prints its own message (if any) and returns null,
// leaving the cursor where the failure was found; the caller counts the
// syntax error and skips to the next line. TYPE, SUB/FUNCTION and DATA
// register their contents in the parse-time tables (parser/parse_tables.h)
// and yield a NOP node.
[[nodiscard]] StmtPtr parse_statement(Parser& p);

// Whether a lower-case word begins a statement of its own kind (PRINT, FOR,
// END ...), as opposed to a name that is assigned or called. LEFT$, MID$
// and RIGHT$ are not counted: they begin a statement only as the target of
// an assignment.
[[nodiscard]] bool is_statement_word(std::string_view lowered);

}  // namespace tarvel
