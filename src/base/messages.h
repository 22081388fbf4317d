#pragma once
// The console messages said in more than one place: each is spelled once
// here, so the places that print it cannot drift apart. A message that
// ends in ": " is followed by a name (an array, a file, a variable). A
// message said in one place only stays beside the code that says it.

#include <string>
#include <string_view>

namespace tarvel::msg {

// ---- Arrays ----------------------------------------------------------------

inline constexpr std::string_view kArrayTooLarge = "Array too large: ";
inline constexpr std::string_view kOutOfMemoryForArray = "Out of memory for array: ";
inline constexpr std::string_view kArrayNotDimensioned = "Array not dimensioned: ";
inline constexpr std::string_view kSubscriptedNotDimensioned = "Subscripted variable not dimensioned: ";
inline constexpr std::string_view kWrongDimensions = "Wrong number of dimensions for array: ";
inline constexpr std::string_view kSubscriptOutOfRange = "Subscript out of range: ";
inline constexpr std::string_view kSubscriptOutOfRangeInDelete = "Subscript out of range in DELETE";
inline constexpr std::string_view kSubscriptOutOfRangeInSwap = "Subscript out of range in SWAP: ";
inline constexpr std::string_view kTooManyInitializers = "Too many initializer values for array: ";
inline constexpr std::string_view kInvalidIncDecArray = "Invalid array in INC/DEC";
inline constexpr std::string_view kSplitTarget = "Expected destination string array in SPLIT: ";

// ---- Matrices --------------------------------------------------------------

inline constexpr std::string_view kInvalidMatrix = "Invalid numeric matrix";
inline constexpr std::string_view kInvalidVectorOrMatrix = "Invalid numeric vector/matrix";
inline constexpr std::string_view kInvalidAddSubMatrix = "Invalid 2D numeric matrix in MXADD/MXSUB";
inline constexpr std::string_view kAddSubDimensionMismatch = "Dimension mismatch in MXADD/MXSUB";

// ---- Numbers -----------------------------------------------------------------

inline constexpr std::string_view kZeroDenominator =
    "Division by zero in rational number (denominator = 0)";
inline constexpr std::string_view kLogDomain = "Domain error in LOG/LN (argument must be > 0)";

// ---- Blocks, files, the run --------------------------------------------------

inline constexpr std::string_view kNextWithoutFor = "NEXT without FOR";
inline constexpr std::string_view kCaseWithoutSelect = "CASE without SELECT CASE";
inline constexpr std::string_view kLoopsTooDeep = "Runtime error: Loops nested too deep (max 256)";
inline constexpr std::string_view kExpectedFieldAfterElement = "Expected field name after array element";
inline constexpr std::string_view kTooManyOpenFiles = "Too many open files (no free channel)";
inline constexpr std::string_view kCannotWriteFile = "Cannot write file: ";
inline constexpr std::string_view kCouldNotReadFile = "Could not read file";
inline constexpr std::string_view kOutOfMemory = "Out of memory";

// "Text too long in WHAT (limit 1000000000 bytes)": WHAT is a function's
// name, an operator in quotes ('&') or a compound assignment (&=); the
// limit is kMaxTextBytes (eval/arg_rules.h).
[[nodiscard]] inline std::string text_too_long(std::string_view what) {
  std::string message = "Text too long in ";
  message += what;
  message += " (limit 1000000000 bytes)";
  return message;
}

}  // namespace tarvel::msg
