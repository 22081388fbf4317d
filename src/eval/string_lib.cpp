// Substrings, searching, replacing, fields, case, trimming, characters and
// the texts built by repetition, joining and splitting.
#include "eval/string_lib.h"

#include <cmath>

#include "base/report.h"
#include "eval/arg_rules.h"
#include "text/number_text.h"
#include "types/array_table.h"

namespace tarvel {
namespace {

constexpr size_t npos = std::string_view::npos;

// Positions handed to scripts start at 1, which leaves 0 free to mean that nothing was found.
int32_t position_of(size_t index) { return static_cast<int32_t>(index + 1); }

bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// ---- Substrings ----------------------------------------------------------

int64_t text_len(std::string_view s) { return static_cast<int64_t>(s.size()); }

// An n beyond the length gives the whole text, since substr cuts its count at the end.
std::string text_left(std::string_view s, int32_t n) {
  if (n <= 0) return {};
  return std::string(s.substr(0, static_cast<size_t>(n)));
}

std::string text_right(std::string_view s, int32_t n) {
  if (n <= 0) return {};
  // Without this minimum, an n above the length would make the subtraction below wrap round.
  const size_t count = std::min(s.size(), static_cast<size_t>(n));
  return std::string(s.substr(s.size() - count));
}

// MID$: from start (1 to length) for len bytes, or to the end when len < 0.
std::string text_mid(std::string_view s, int32_t start, int32_t len) {
  // A start past the end must leave here, because substr throws for an offset beyond the size.
  if (s.empty() || start < 1 || static_cast<size_t>(start) > s.size() || len == 0) return {};
  const size_t from = static_cast<size_t>(start) - 1;
  return std::string(len < 0 ? s.substr(from) : s.substr(from, static_cast<size_t>(len)));
}

// Takes the bytes from a up to but not including b, both 0-based. A negative a counts from the end
// and stops at the first byte; b is only cut to the length, so the caller converts a negative end
// first. For "hello", a = -3 and b = 5 make a = 2 and give "llo".
std::string text_slice(std::string_view s, int64_t a, int64_t b, bool has_end) {
  const int64_t length = text_len(s);
  if (length == 0) return {};
  if (a < 0) a = std::max<int64_t>(a + length, 0);
  if (a >= length) return {};
  if (!has_end) b = length;
  if (a >= b) return {};
  return std::string(s.substr(static_cast<size_t>(a), static_cast<size_t>(std::min(length, b) - a)));
}

// SLICE$: a 1-based start becomes 0-based (0 and negatives stay, counting
// from the end); an end of -1 means the last byte.
std::string text_slice_positions(std::string_view s, int32_t start, std::optional<int32_t> end) {
  const int64_t a = start < 1 ? start : int64_t{start} - 1;
  if (!end) return text_slice(s, a, 0, false);
  // A 1-based inclusive end is the same number as a 0-based exclusive one, so it passes unchanged:
  // start 2 and end 4 of "hello" become 1 and 4, giving "ell". A negative end gets the length plus
  // 1: -2 becomes 5 - 2 + 1 = 4, which drops the last byte.
  const int64_t b = *end >= 0 ? int64_t{*end} : text_len(s) + *end + 1;
  return text_slice(s, a, b, true);
}

// ---- Searching and replacing -------------------------------------------------

int32_t text_instr(std::string_view s, std::string_view pat) { return text_instr_from(1, s, pat); }

int32_t text_instr_from(int32_t start, std::string_view s, std::string_view pat) {
  if (s.empty() || pat.empty() || start < 1 || static_cast<size_t>(start) > s.size()) return 0;
  const size_t at = s.find(pat, static_cast<size_t>(start) - 1);
  return at == npos ? 0 : position_of(at);
}

// Here start limits where a match may begin, not where it ends; 0, a negative or a too large start
// searches from the last possible position. Finding "abc" in "abcabc" gives 4 with start 0, but 1
// with start 3, as the search then runs back from index 2.
int32_t text_find_last(std::string_view s, std::string_view pat, int32_t start) {
  if (s.empty() || pat.empty() || s.size() < pat.size()) return 0;
  const size_t last = s.size() - pat.size();  // 0-based last possible position
  size_t from = last;
  if (start > 0 && static_cast<size_t>(start) - 1 < last) from = static_cast<size_t>(start) - 1;
  const size_t at = s.rfind(pat, from);
  return at == npos ? 0 : position_of(at);
}

std::string text_replace_all(std::string_view s, std::string_view find, std::string_view repl) {
  if (s.empty() || find.empty()) return std::string(s);
  size_t count = 0;
  // Matches don't overlap: "aa" occurs once in "aaa". The building loop below steps the same way,
  // so this count gives the exact size to reserve.
  for (size_t at = s.find(find); at != npos; at = s.find(find, at + find.size())) ++count;
  // The result size, computed without overflow before anything is built.
  const size_t kept = s.size() - count * find.size();
  // Dividing the room left avoids a product that could overflow. With a limit of 10, 4 bytes kept
  // and a 4-byte replacement, (10 - 4) / 4 = 1, so one match fits and two are refused. The minimum
  // keeps the subtraction from wrapping, and the first test keeps an empty replacement from
  // dividing by zero.
  if (repl.size() > 0 && count > (kMaxTextBytes - std::min(kept, kMaxTextBytes)) / repl.size()) {
    report_text_too_long("REPLACE$");
    return {};
  }
  std::string out;
  out.reserve(kept + count * repl.size());
  size_t pos = 0;
  for (size_t at = s.find(find); at != npos; at = s.find(find, pos)) {
    out.append(s.substr(pos, at - pos));
    out.append(repl);
    pos = at + find.size();
  }
  out.append(s.substr(pos));
  return out;
}

namespace {

// Field n of the runs of bytes that are neither blank nor tab.
std::string whitespace_field(std::string_view s, int32_t n) {
  size_t pos = 0;
  for (int32_t field = 1;; ++field) {
    while (pos < s.size() && is_blank_or_tab(s[pos])) ++pos;
    // Only separators were left, so there are fewer than n fields.
    if (pos == s.size()) return {};
    size_t end = pos;
    while (end < s.size() && !is_blank_or_tab(s[end])) ++end;
    if (field == n) return std::string(s.substr(pos, end - pos));
    pos = end;
  }
}

// Field n of s cut at every occurrence of delim (empty fields count).
std::string exact_field(std::string_view s, int32_t n, std::string_view delim) {
  // For "a,,b" cut at ",", field 2 is empty and field 3 is "b". The delimiter must not be empty,
  // or pos would never advance.
  size_t pos = 0;
  for (int32_t field = 1; field < n; ++field) {
    const size_t at = s.find(delim, pos);
    if (at == npos) return {};
    pos = at + delim.size();
  }
  const size_t at = s.find(delim, pos);
  return std::string(s.substr(pos, at == npos ? npos : at - pos));
}

}  // namespace

std::string text_field(std::string_view s, int32_t n, std::string_view delim) {
  if (n < 1 || s.empty()) return {};
  // A single space follows the whitespace rule too, so tabs also separate and a run of blanks
  // counts as one separator.
  if (delim.empty() || delim == " ") return whitespace_field(s, n);
  return exact_field(s, n, delim);
}

// ---- Case, trimming, characters -----------------------------------------------

std::string text_ltrim(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  return first == npos ? std::string() : std::string(s.substr(first));
}

// Trailing zero bytes go as well as blanks, while text_ltrim removes blanks only; tabs stay in
// both.
std::string text_rtrim(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return std::string(s);
}

std::string text_trim(std::string_view s) { return text_rtrim(text_ltrim(s)); }

std::string text_chr(int32_t code) {
  if (code < 0 || code > 255) {
    report_error("Illegal function call in CHR$ (0..255)");
    return {};
  }
  return std::string(1, static_cast<char>(code));
}

int32_t text_asc(std::string_view s) {
  if (s.empty()) {
    report_error("Illegal function call in ASC (empty string)");
    return 0;
  }
  // Through unsigned char, bytes from 128 up give 128 to 255 instead of negative numbers where
  // char is signed.
  return static_cast<unsigned char>(s[0]);
}

std::string text_str(double x) { return number_to_text(x); }

// ---- Building texts ----------------------------------------------------------

namespace {

std::string repeat_checked(int32_t n, std::string_view t, std::string_view function) {
  if (n < 1 || t.empty()) return {};
  const size_t count = static_cast<size_t>(n);
  // Compares by division so that count * t.size() can't overflow; count is at least 1 here.
  if (t.size() > kMaxTextBytes / count) {
    report_text_too_long(function);
    return {};
  }
  std::string out;
  out.reserve(count * t.size());
  if (t.size() == 1) {
    out.assign(count, t[0]);
  } else {
    for (size_t i = 0; i < count; ++i) out.append(t);
  }
  return out;
}

}  // namespace

std::string text_repeat(int32_t n, std::string_view t) { return repeat_checked(n, t, "STRING$"); }

std::string text_string(int32_t n, double code) {
  const double c = std::floor(code);
  // Written as a negated range so that NaN fails it too. Unlike text_chr, a code out of range
  // gives an empty text without a message; 65.9 counts as 65.
  if (!(c >= 0 && c <= 255)) return {};
  const char byte = static_cast<char>(static_cast<int>(c));
  return text_repeat(n, std::string_view(&byte, 1));
}

std::string text_string(int32_t n, std::string_view t) { return text_repeat(n, t); }

std::string text_space(int32_t n) { return repeat_checked(n, " ", "SPACE$"); }

std::string join_texts(std::span<const std::string> items, std::string_view sep) {
  size_t total = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const size_t add = items[i].size() + (i > 0 ? sep.size() : 0);
    // total never exceeds kMaxTextBytes, so this subtraction can't wrap.
    if (add > kMaxTextBytes - total) {
      report_text_too_long("JOIN$");
      return {};
    }
    total += add;
  }
  std::string out;
  out.reserve(total);
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out.append(sep);
    out.append(items[i]);
  }
  return out;
}

std::string join_numbers(std::span<const double> items, std::string_view sep) {
  std::string out;
  char buf[32];
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out.append(sep);
    out.append(buf, static_cast<size_t>(number_to_chars(items[i], buf)));
    // Number lengths are known only once written, so the size is checked after each item instead
    // of beforehand as in join_texts.
    if (!text_size_allowed(out.size(), "JOIN$")) return {};
  }
  return out;
}

std::string join_array(const ArrayTable& table, std::string_view name, std::string_view sep) {
  const ScriptArray* a = find_array(table, name);
  if (!a || a->dims != 1) {
    report_error(kJoinArrayMessage, name);
    return {};
  }
  const int64_t n = a->rows();
  const size_t count = static_cast<size_t>(n);
  if (a->is_text) {
    // The n test comes first because a negative n would have turned into a huge count; the size
    // test keeps first(count) within the storage.
    if (n <= 0 || a->texts.size() < count) return {};
    return join_texts(std::span(a->texts).first(count), sep);
  }
  if (n <= 0 || a->numbers.size() < count) return {};
  return join_numbers(std::span(a->numbers).first(count), sep);
}

// An empty text gives no pieces; otherwise there is one piece more than delimiters found, so
// "a,,b," cut at "," gives "a", "", "b" and "".
std::vector<std::string> split_text(std::string_view text, std::string_view delim) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  // With no delimiter each byte becomes a piece, so a character of several bytes is split up.
  if (delim.empty()) {
    pieces.reserve(text.size());
    for (const char c : text) pieces.emplace_back(1, c);
    return pieces;
  }
  size_t pos = 0;
  for (size_t at = text.find(delim); at != npos; at = text.find(delim, pos)) {
    pieces.emplace_back(text.substr(pos, at - pos));
    pos = at + delim.size();
  }
  pieces.emplace_back(text.substr(pos));
  return pieces;
}

}  // namespace tarvel
