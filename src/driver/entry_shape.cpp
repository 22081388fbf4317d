// Block depth and bare-expression recognition for the interactive prompt,
// read from the same tokens the parser gets.

#include "driver/entry_shape.h"

#include <array>
#include <string>

#include "base/ascii.h"
#include "lexer/lexer.h"
#include "parser/parse_tables.h"
#include "parser/parser.h"
#include "parser/statements.h"

namespace tarvel {
namespace {

struct BlockWord {
  std::string_view word;  // lower-case first word of a statement
  std::string_view next;  // the word that must follow, or empty
  int change;             // +1 opens a block, -1 closes one
};

// IF is handled apart: only IF ... THEN at the end of a line opens a block.
constexpr std::array kBlockWords = {
    BlockWord{"for", "", 1},          BlockWord{"while", "", 1},
    BlockWord{"do", "", 1},           BlockWord{"select", "case", 1},
    BlockWord{"sub", "", 1},          BlockWord{"function", "", 1},
    BlockWord{"type", "", 1},         BlockWord{"next", "", -1},
    BlockWord{"wend", "", -1},        BlockWord{"loop", "", -1},
    BlockWord{"endif", "", -1},       BlockWord{"endselect", "", -1},
    BlockWord{"endsel", "", -1},      BlockWord{"endtype", "", -1},
    BlockWord{"endsub", "", -1},      BlockWord{"endfunction", "", -1},
    BlockWord{"end", "if", -1},       BlockWord{"end", "select", -1},
    BlockWord{"end", "type", -1},     BlockWord{"end", "sub", -1},
    BlockWord{"end", "function", -1},
};

bool ends_statement(const Token& t) {
  return t.kind == T_NEWLINE || t.kind == T_COLON || t.kind == T_EOF;
}

bool ends_line(const Token& t) { return t.kind == T_NEWLINE || t.kind == T_EOF; }

std::string word_at(const TokenList& tokens, size_t i) {
  return i < tokens.size() && tokens[i].kind == T_IDENT ? lower_case(trim_spaces(tokens[i].text))
                                                        : "";
}

// IF cond THEN with nothing after THEN opens a block; any other IF is a
// single-line IF, which takes the rest of its line (colons included).
// Returns the change and moves i to the end of the line.
int if_change(const TokenList& tokens, size_t& i) {
  int change = 0;
  for (; i < tokens.size() && !ends_line(tokens[i]); ++i) {
    if (word_at(tokens, i) == "then" && (i + 1 >= tokens.size() || ends_line(tokens[i + 1])))
      change = 1;
  }
  return change;
}

// The change of depth made by the statement starting at i; moves i past it.
int statement_change(const TokenList& tokens, size_t& i) {
  const std::string word = word_at(tokens, i);
  if (word == "if") return if_change(tokens, i);
  const std::string next = word_at(tokens, i + 1);
  int change = 0;
  for (const BlockWord& row : kBlockWords) {
    if (row.word == word && (row.next.empty() || row.next == next)) {
      change = row.change;
      break;
    }
  }
  while (i < tokens.size() && !ends_statement(tokens[i])) ++i;
  return change;
}

// name [(...)] {.field [(...)]} followed by =, op= or ++/--, from token i.
bool is_assignment_target(const TokenList& tokens, size_t i) {
  for (;;) {
    if (i >= tokens.size() || tokens[i].kind != T_IDENT) return false;
    ++i;
    if (i < tokens.size() && tokens[i].kind == T_LPAREN) {
      int depth = 0;
      for (; i < tokens.size() && !ends_line(tokens[i]); ++i) {
        if (tokens[i].kind == T_LPAREN) ++depth;
        if (tokens[i].kind == T_RPAREN && --depth == 0) break;
      }
      if (depth != 0) return false;
      ++i;
    }
    if (i >= tokens.size()) return false;
    const Token& t = tokens[i];
    if (t.kind == T_EQ || t.kind == T_COMPOUND || t.kind == T_INCDEC) return true;
    if (t.kind != T_OP || t.text != ".") return false;
    ++i;
  }
}

bool names_sub(const std::string& word) {
  const int32_t proc = find_proc(word);
  return proc >= 0 && !proc_table()[proc].is_function;
}

// name arg...: a word, a number or a text right after a name that is not
// an operator word is the shape of a SUB call (foo 1, 2), even of an
// undefined SUB, which its run then reports.
bool has_call_shape(const TokenList& tokens) {
  if (tokens.size() < 2 || is_reserved_word(tokens[0].text)) return false;
  const Token& next = tokens[1];
  if (next.kind == T_IDENT) return !is_reserved_word(next.text);
  return next.kind == T_NUMBER || next.kind == T_STRING;
}

}  // namespace

int open_blocks(std::string_view text) {
  const TokenList tokens = tokenize(text);
  int depth = 0;
  for (size_t i = 0; i < tokens.size();) {
    if (ends_statement(tokens[i]) || tokens[i].kind == T_LABEL) {
      ++i;
      continue;
    }
    if (tokens[i].kind != T_IDENT) {  // a line number, or what the parser will refuse
      ++i;
      continue;
    }
    depth = std::max(0, depth + statement_change(tokens, i));
  }
  return depth;
}

bool is_bare_expression(std::string_view line) {
  const TokenList tokens = tokenize(line);
  if (tokens.empty() || tokens.front().kind == T_EOF) return false;
  const Token& first = tokens.front();
  if (first.kind == T_NUMBER) return !is_statement_word(word_at(tokens, 1));
  if (first.kind != T_IDENT) return first.kind != T_LABEL;
  const std::string word = word_at(tokens, 0);
  if (is_statement_word(word) || names_sub(word) || has_call_shape(tokens)) return false;
  return !is_assignment_target(tokens, 0);
}

}  // namespace tarvel
