#pragma once
// The shape of what is typed at the interactive prompt: whether the lines
// so far leave a block open (the entry goes on), and whether a line is a
// bare expression (its value is printed).

#include <string_view>

namespace tarvel {

// How many blocks the text opens and leaves unclosed: IF ... THEN at the
// end of its line, FOR, WHILE, DO, SELECT CASE, SUB, FUNCTION and TYPE
// open one; their END forms, NEXT, WEND and LOOP close
// one. Never below 0: a stray closer is left to the parser to report.
[[nodiscard]] int open_blocks(std::string_view text);

// Whether a line is a bare expression rather than a statement: it does not
// begin with a statement word, a label, a line number before a statement,
// the name of a SUB, or an assignment target followed by =, op= or ++/--.
[[nodiscard]] bool is_bare_expression(std::string_view line);

}  // namespace tarvel
