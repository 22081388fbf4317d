// FUNCTION bodies that run compiled (exec/compiled_body.h) against the
// general way of running them, which a run that counts its statements
// takes. Every binary operator on every pair of sample numbers, stored
// into a variable or tested by IF and WHILE, must print the same and tell
// the same messages at the same lines both ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/source_map.h"
#include "driver/run.h"
#include "eval/variables.h"
#include "exec/exec_statement.h"
#include "exec/runtime.h"
#include "platform/platform.h"

namespace tarvel {
namespace {

// Signs, fractions, whole numbers at and past the 32-bit edges (where \ and
// MOD round, wrap or note), a sum that the 16-digit rounding changes,
// infinities and NaN.
const char* const kNumbers[] = {"0",           "1",           "-1",          "2.5",
                                "-7",          "0.1",         "0.1 + 0.2",   "2147483647",
                                "-2147483648", "2147483648",  "-2147483649", "1e300",
                                "inf",         "-inf",        "nan",         "-0.5"};
constexpr int kNumberCount = static_cast<int>(std::size(kNumbers));

const char* const kStored[] = {"^", "*", "/", "\\", "MOD", "+", "-"};
const char* const kTested[] = {"=", "<>", "<", ">", "<=", ">=", "AND", "XOR", "OR"};

// The samples in variables (so that a call's arguments are plain numbers),
// one FUNCTION per right operand (a FUNCTION that gave up once keeps to
// the general way), and a call of each with the left sample `left`,
// printing the result and the global the body wrote.
std::string script(const std::string& body, int left) {
  std::string text;
  for (int k = 0; k < kNumberCount; ++k) text += "v" + std::to_string(k) + " = " + kNumbers[k] + "\n";
  for (int k = 0; k < kNumberCount; ++k) text += "FUNCTION f" + std::to_string(k) + "(x, y)\n" + body + "END FUNCTION\n";
  for (int k = 0; k < kNumberCount; ++k) {
    text += "PRINT f" + std::to_string(k) + "(v" + std::to_string(left) + ", v" + std::to_string(k) + "); \" \"; r\n";
  }
  return text;
}

struct Outcome {
  std::string printed;
  std::string errors;
  bool operator==(const Outcome&) const = default;
};

// Runs the script, the general way when `general` (a step limit no run
// reaches makes every call go that way).
Outcome run(const std::string& text, bool general) {
  SourceMap map;
  map.add_file("c.tvs");
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  for (int i = 1; i <= lines; ++i) map.lines.push_back({0, i});
  start_session(true);
  clear_variables();
  step_limit = general ? int64_t{1} << 60 : 0;
  platform::recording_console_start();
  (void)run_script(text, map, true);
  Outcome out{platform::recording_console_take(), platform::recording_errors_take()};
  platform::recording_console_stop();
  step_limit = 0;
  return out;
}

void expect_same_both_ways(const std::string& body) {
  for (int left = 0; left < kNumberCount; ++left) {
    const std::string text = script(body, left);
    const Outcome compiled = run(text, false);
    const Outcome general = run(text, true);
    EXPECT_EQ(compiled, general) << "body:\n" << body << "left operand " << kNumbers[left] << "\ncompiled printed:\n"
                                 << compiled.printed << compiled.errors << "general printed:\n"
                                 << general.printed << general.errors;
  }
}

TEST(CompiledBodies, StoredOperatorsGiveWhatTheGeneralWayGives) {
  for (const char* op : kStored) {
    const std::string o(op);
    // A store, a copy of it, and the operator inside a sum that a loop
    // repeats (a temporary, and the same operands met again).
    expect_same_both_ways("  r = x " + o + " y\n  s = r\n  n = 0\n  WHILE n < 2\n    s = s + (y " + o +
                          " x)\n    n = n + 1\n  WEND\n  RETURN s\n");
  }
}

TEST(CompiledBodies, TestedOperatorsGiveWhatTheGeneralWayGives) {
  for (const char* op : kTested) {
    const std::string o(op);
    // The block IF, the single-line IF, and the test of a WHILE and its WEND.
    expect_same_both_ways("  IF x " + o + " y THEN\n    r = 1\n  ELSEIF y " + o + " x THEN\n    r = 2\n  ELSE\n" +
                          "    r = 3\n  END IF\n  IF (x " + o + " y) + 1 THEN r = r * 10 ELSE r = -r\n  n = 0\n" +
                          "  WHILE (x " + o + " y) AND n < 3\n    n = n + 1\n  WEND\n  RETURN r + n\n");
  }
}

}  // namespace
}  // namespace tarvel
