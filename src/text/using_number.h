#pragma once
// Internal to PRINT USING: a numeric field as read from the format, and the
// writers that put a number through it.

#include <string>

namespace tarvel::using_detail {

// A numeric field: [+] [** | $$ | **$] #… [, …] [. #…] [^^^ … ^^^^^] [+ | -]
struct NumericField {
  bool leading_sign = false;   // "+" before the field: the sign is always written
  bool trailing_plus = false;  // "+" after it: "+" or "-" written after the number
  bool trailing_minus = false; // "-" after it: "-" or a blank written after the number
  bool star_fill = false;      // "**": free positions on the left show "*"
  bool dollar = false;         // "$$" or "**$": "$" before the first digit
  bool commas = false;         // a "," among the digit positions
  int width = 0;               // characters before the point, sign and "$" included
  int digit_positions = 0;     // "#", "," and the digit positions of "**" / "$$"
  bool has_point = false;
  int decimals = 0;
  int carets = 0;              // 0, or 3 to 5 for the exponent form
};

// Appends x written through a numeric field (fixed or exponent form, with
// the "%" overflow forms).
void append_numeric_field(std::string& out, const NumericField& field, double x);

// Appends x in the compact form of the "&" field: up to 16 significant
// digits, no padding, exponent form outside 1E-3 .. 1E+15.
void append_compact_number(std::string& out, double x);

// Appends x for a format with no numeric field: "%" and x rounded to a
// whole number.
void append_unfielded_number(std::string& out, double x);

}  // namespace tarvel::using_detail
