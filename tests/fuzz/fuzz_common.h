#pragma once
// Shared by the fuzz targets: the input size bound, and the filter that
// keeps generated scripts away from the machine they run on.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lexer/lexer.h"

namespace tarvel::fuzz {

// Longest input tried: longer scripts only slow the search down.
inline constexpr size_t kMaxScriptBytes = 16 * 1024;

// Statement words that reach outside the run: end the process, start
// programs, delete or rename files, wait for real time.
inline constexpr std::string_view kRefusedWords[] = {"system", "shell", "playsound", "kill", "name",
                                                     "sleep",  "sound", "beep",     "alert"};
// Texts that would lead a file name out of the scratch folder.
inline constexpr std::string_view kRefusedTexts[] = {"\"/", "\"\\", "..", "\"~"};

// True when the script contains a refused word (a word token of the
// scanner, any letter case, wherever it stands: "1SYSTEM" is a line number
// and the statement SYSTEM) or a refused text: such a script is not run.
inline bool refused(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (std::string_view t : kRefusedTexts)
    if (lower.find(t) != std::string::npos) return true;
  for (const Token& t : tokenize(lower)) {
    if (t.kind != T_IDENT && t.kind != T_LABEL) continue;
    for (std::string_view word : kRefusedWords)
      if (t.text == word || t.text.starts_with(std::string(word) + ":")) return true;
  }
  return false;
}

}  // namespace tarvel::fuzz
