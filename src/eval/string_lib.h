#pragma once
// The text built-in functions and the string library behind them. Texts are
// byte strings; positions are 1-based byte positions; counts and positions
// arrive already read by the int rule (to_count). Out-of-range positions and
// counts never fail: they give the empty text, 0 or a clamped result. The
// few messages are printed here and the function returns its neutral result.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

class ArrayTable;

// Message prefix of JOIN$ on an array that is not one-dimensional, printed
// with the array name after it.
inline constexpr std::string_view kJoinArrayMessage = "Expected 1D array in JOIN$: ";

// ---- Substrings ----------------------------------------------------------

[[nodiscard]] int64_t text_len(std::string_view s);
[[nodiscard]] std::string text_left(std::string_view s, int32_t n);
[[nodiscard]] std::string text_right(std::string_view s, int32_t n);
// MID$ (s, start [, len]); len = -1 when absent (to the end).
[[nodiscard]] std::string text_mid(std::string_view s, int32_t start, int32_t len = -1);
// SLICE$ (s, start [, end]): 1-based, inclusive end; 0 and negative
// positions count from the end of s.
[[nodiscard]] std::string text_slice_positions(std::string_view s, int32_t start,
                                               std::optional<int32_t> end);
// The library slice: from 0-based position a (negative counts from the end)
// up to but not including b (the end of s without has_end).
[[nodiscard]] std::string text_slice(std::string_view s, int64_t a, int64_t b, bool has_end);

// ---- Searching and replacing -----------------------------------------------

// INSTR (s, pat): first position of pat in s, 0 when none or pat is empty.
[[nodiscard]] int32_t text_instr(std::string_view s, std::string_view pat);
// INSTR (start, s, pat): first position at or after start.
[[nodiscard]] int32_t text_instr_from(int32_t start, std::string_view s, std::string_view pat);
// RINSTR / INSTRREV (s, pat [, start]): last position of pat in s, starting
// at start when 0 < start fits, else at the last possible position.
[[nodiscard]] int32_t text_find_last(std::string_view s, std::string_view pat, int32_t start = 0);
// REPLACE$: every non-overlapping occurrence, left to right, never rescanned.
[[nodiscard]] std::string text_replace_all(std::string_view s, std::string_view find,
                                           std::string_view repl);
// WORD$ / TOKEN$ (s, n [, delim]): field n. A delim of one blank (or empty)
// splits at runs of blanks and tabs; any other delim cuts at each occurrence.
[[nodiscard]] std::string text_field(std::string_view s, int32_t n, std::string_view delim = " ");

// ---- Case, trimming, characters ---------------------------------------------

// UCASE$ and LCASE$ are upper_case and lower_case (base/ascii.h).
[[nodiscard]] std::string text_trim(std::string_view s);   // leading blanks; trailing blanks, NULs
[[nodiscard]] std::string text_ltrim(std::string_view s);  // leading blanks
[[nodiscard]] std::string text_rtrim(std::string_view s);  // trailing blanks and NULs
// CHR$: the one-byte text of code 0-255; otherwise a message and "".
[[nodiscard]] std::string text_chr(int32_t code);
// ASC: the code of the first byte; a message and 0 for the empty text.
[[nodiscard]] int32_t text_asc(std::string_view s);
// STR$: the number text of x.
[[nodiscard]] std::string text_str(double x);

// ---- Building texts --------------------------------------------------------

// t repeated n times; "" when n < 1 or t is empty (or the result would
// exceed kMaxTextBytes, with a message).
[[nodiscard]] std::string text_repeat(int32_t n, std::string_view t);
// STRING$ (n, code): the character floor(code) n times; "" when the code
// is outside 0-255.
[[nodiscard]] std::string text_string(int32_t n, double code);
// STRING$ (n, text): the whole text n times.
[[nodiscard]] std::string text_string(int32_t n, std::string_view t);
// SPACE$ / SPC$: n blanks, "" when n < 1.
[[nodiscard]] std::string text_space(int32_t n);
// JOIN$ (array [, sep]): the elements of the one-dimensional array in index
// order with sep between neighbours, numbers as their number text. A missing
// or two-dimensional array prints kJoinArrayMessage and the name; "".
[[nodiscard]] std::string join_array(const ArrayTable& table, std::string_view name,
                                     std::string_view sep);
// The joins over the elements of an array, sep between neighbours; numbers
// written as their number text.
[[nodiscard]] std::string join_texts(std::span<const std::string> items, std::string_view sep);
[[nodiscard]] std::string join_numbers(std::span<const double> items, std::string_view sep);
// The pieces SPLIT stores: none for an empty text, one byte each for an
// empty delim, else the pieces between non-overlapping occurrences.
[[nodiscard]] std::vector<std::string> split_text(std::string_view text, std::string_view delim);

// ---- Numbers as text --------------------------------------------------------

// BIN$ / HEX$ / OCT$ (x [, digits]): x rounded to an integer (ties to even,
// saturated to 64 bits), its two's-complement digits; with digits > 0
// exactly that many (the lowest, zero-filled), else the shortest form.
[[nodiscard]] std::string text_bin(double x, int32_t digits = 0);
[[nodiscard]] std::string text_hex(double x, int32_t digits = 0);
[[nodiscard]] std::string text_oct(double x, int32_t digits = 0);
// BASE$ (x, base [, width]): x truncated, digits 0-9 A-Z, zero-filled to
// width, "-" before negatives; a message and "" for a base outside 2-36.
[[nodiscard]] std::string int_to_base(double x, int32_t base, int32_t width = 0);
// FORMAT$ (x, pattern): x rounded half away from zero to as many decimals
// as the pattern has characters after its first "."; zero-padded decimals.
[[nodiscard]] std::string format_fixed(double x, std::string_view pattern);

}  // namespace tarvel
