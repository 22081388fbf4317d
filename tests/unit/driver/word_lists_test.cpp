// The editor support files (Vim syntax, VS Code grammar) colour exactly the
// interpreter's reserved words and built-in function names, and the
// language guide shows every one of them in an example, so none of these
// can drift from the tables of the parser and the evaluator.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "eval/builtins.h"
#include "parser/parser.h"

namespace tarvel {
namespace {

using Words = std::set<std::string>;

// The source tree's folder (the test data folder is tests/unit/data in it).
std::string source_folder() {
  const std::string data = TARVEL_TEST_DATA_DIR;
  return data.substr(0, data.rfind("/tests/unit/data")) + "/";
}

// The source tree's editors/ folder (the test data folder is tests/unit/data
// in the same tree; it need not exist).
std::string editors_folder() {
  const std::string data = TARVEL_TEST_DATA_DIR;
  return data.substr(0, data.rfind("/tests/unit/data")) + "/editors/";
}
const std::string kEditors = editors_folder();

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Words reserved() {
  Words out;
  for (std::string_view w : reserved_words()) out.insert(std::string(w));
  return out;
}

Words builtin_names() {
  Words out;
  for (int32_t i = 0; i < builtin_count(); ++i)
    for (std::string_view name : builtin_def(i).names)
      if (!name.empty()) out.insert(std::string(name));
  return out;
}

// The words of every "syn keyword GROUP ..." line of the Vim file.
Words vim_group(const std::string& text, const std::string& group) {
  Words out;
  std::istringstream lines(text);
  std::string line;
  const std::string head = "syn keyword " + group + " ";
  while (std::getline(lines, line)) {
    if (line.rfind(head, 0) != 0) continue;
    std::istringstream words(line.substr(head.size()));
    std::string w;
    while (words >> w) out.insert(w);
  }
  return out;
}

// The alternatives of the "(?:a|b|...)" in the match of the pattern with
// this scope name in the TextMate grammar; "\\$" stands for "$".
Words grammar_group(const std::string& text, const std::string& scope) {
  Words out;
  const size_t at = text.find("\"name\": \"" + scope + "\"");
  EXPECT_NE(at, std::string::npos) << scope;
  if (at == std::string::npos) return out;
  const size_t open = text.find("(?:", at);
  const size_t close = text.find(')', open);
  std::string list = text.substr(open + 3, close - open - 3);
  for (size_t p; (p = list.find("\\\\$")) != std::string::npos;) list.replace(p, 3, "$");
  std::istringstream parts(list);
  std::string w;
  while (std::getline(parts, w, '|')) out.insert(w);
  return out;
}

Words joined(const Words& a, const Words& b, const Words& c) {
  Words out = a;
  out.insert(b.begin(), b.end());
  out.insert(c.begin(), c.end());
  return out;
}

TEST(EditorWords, VimSyntaxListsTheReservedWordsAndBuiltIns) {
  const std::string vim = read_file(kEditors + "vim/syntax/tvs.vim");
  EXPECT_EQ(joined(vim_group(vim, "tvsKeyword"), vim_group(vim, "tvsConstant"),
                   vim_group(vim, "tvsOperator")),
            reserved());
  EXPECT_EQ(vim_group(vim, "tvsFunction"), builtin_names());
}

TEST(EditorWords, VsCodeGrammarListsTheReservedWordsAndBuiltIns) {
  const std::string grammar = read_file(kEditors + "vscode/syntaxes/tvs.tmLanguage.json");
  EXPECT_EQ(joined(grammar_group(grammar, "keyword.control.tvs"),
                   grammar_group(grammar, "constant.language.tvs"),
                   grammar_group(grammar, "keyword.operator.word.tvs")),
            reserved());
  EXPECT_EQ(grammar_group(grammar, "support.function.builtin.tvs"), builtin_names());
  const std::string package = read_file(kEditors + "vscode/package.json");
  EXPECT_NE(package.find("\"./syntaxes/tvs.tmLanguage.json\""), std::string::npos);
  EXPECT_NE(package.find("\".tvs\""), std::string::npos);
}

// The lower-cased words (letters, digits, "_", a final "$") of the code
// blocks of a Markdown text.
Words code_block_words(const std::string& text) {
  Words out;
  std::istringstream lines(text);
  std::string line;
  bool in_code = false;
  while (std::getline(lines, line)) {
    if (line.rfind("```", 0) == 0) {
      in_code = line == "```tvs" || line == "```basic";
      continue;
    }
    if (!in_code) continue;
    std::string word;
    for (size_t i = 0; i <= line.size(); ++i) {
      const char c = i < line.size() ? line[i] : ' ';
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      } else {
        if (c == '$' && !word.empty()) word += '$';
        if (!word.empty()) out.insert(word);
        word.clear();
      }
    }
  }
  return out;
}

TEST(LanguageGuide, ShowsEveryReservedWordAndBuiltInInAnExample) {
  const Words shown = code_block_words(read_file(source_folder() + "docs/language.md"));
  Words missing;
  for (const Words& list : {reserved(), builtin_names()})
    for (const std::string& w : list)
      if (!shown.count(w)) missing.insert(w);
  EXPECT_EQ(missing, Words{});
}

}  // namespace
}  // namespace tarvel
