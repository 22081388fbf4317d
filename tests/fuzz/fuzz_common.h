#pragma once
// Shared by the fuzz targets: the input size bound, and the filter that
// keeps generated scripts away from the machine they run on.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvel::fuzz {

// Longest input tried: longer scripts only slow the search down.
inline constexpr size_t kMaxScriptBytes = 16 * 1024;

// Statement words that reach outside the run: end the process, start
// programs, delete or rename files, wait for real time.
inline constexpr std::string_view kRefusedWords[] = {"system", "shell", "playsound", "kill", "name",
                                                     "sleep",  "sound", "beep",     "alert"};
// Texts that would lead a file name out of the scratch folder.
inline constexpr std::string_view kRefusedTexts[] = {"\"/", "\"\\", "..", "\"~"};

inline bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '.';
}

// True when the script contains a refused word (as a whole word, any
// letter case) or a refused text: such a script is not run.
inline bool refused(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (std::string_view t : kRefusedTexts)
    if (lower.find(t) != std::string::npos) return true;
  for (std::string_view word : kRefusedWords) {
    for (size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1)) {
      const size_t end = at + word.size();
      if ((at == 0 || !is_word_char(lower[at - 1])) && (end == lower.size() || !is_word_char(lower[end])))
        return true;
    }
  }
  return false;
}

}  // namespace tarvel::fuzz
