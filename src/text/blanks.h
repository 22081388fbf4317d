#pragma once
// Blanks around names and items: the interpreter trims only the space
// character (tabs and other white space stay part of the text).

#include <string_view>

namespace tarvel {

// The text without its leading and trailing spaces.
[[nodiscard]] inline std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace tarvel
