#pragma once
// ASCII text helpers shared by every layer: blanks at the ends, letter
// case, comparing without letter case. Only the 26 ASCII letters have a
// case here (bytes beyond 127 are left as they are), and a blank is the
// space character: tabs and other white space stay part of the text, except
// where trim_spaces_and_tabs says otherwise (the command line).
//
// Everything is inline: array and variable lookups trim and lower-case
// names on every access.

#include <string>
#include <string_view>

namespace tarvel {

[[nodiscard]] constexpr char lower_char(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
[[nodiscard]] constexpr char upper_char(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The text without its leading and trailing spaces.
[[nodiscard]] inline std::string_view trim_spaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The text without its leading and trailing spaces and tabs.
[[nodiscard]] inline std::string_view trim_spaces_and_tabs(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

inline void lower_in_place(std::string& s) {
  for (char& c : s) c = lower_char(c);
}
inline void upper_in_place(std::string& s) {
  for (char& c : s) c = upper_char(c);
}

[[nodiscard]] inline std::string lower_case(std::string_view s) {
  std::string out(s);
  lower_in_place(out);
  return out;
}
[[nodiscard]] inline std::string upper_case(std::string_view s) {
  std::string out(s);
  upper_in_place(out);
  return out;
}

// True when a and b differ at most in the letter case of ASCII letters.
[[nodiscard]] inline bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower_char(a[i]) != lower_char(b[i])) return false;
  return true;
}

}  // namespace tarvel
