// The built-ins that reach outside pure computation: the conditional IIF,
// the keyboard reader INKEY$ and the clock (DATE$, TIME$, TIMER).
#include <array>
#include <cstdio>

#include "base/report.h"
#include "eval/arg_rules.h"
#include "eval/builtin_handlers.h"
#include "eval/evaluator.h"
#include "exec/runtime.h"
#include "platform/platform.h"

namespace tarvel {

// ---- Clock texts ------------------------------------------------------------

std::string clock_date_text() {
  const platform::LocalTime t = platform::clock_local_time();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month, t.day, t.year);
  return buf;
}

std::string clock_time_text() {
  const platform::LocalTime t = platform::clock_local_time();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buf;
}

namespace builtin {
namespace {

constexpr std::string_view kIifMessage =
    "IIF requires 3 arguments: iif(condition, true_part, false_part)";

// How long the waiting INKEY$ pauses between two looks at the keyboard.
constexpr int64_t kInkeyPollMs = 1;

struct KeyName {
  unsigned char code;
  std::string_view name;
};

// Extended keys by their scan code.
constexpr std::array<KeyName, 10> kExtendedKeys{{
    {72, "up"},
    {80, "down"},
    {75, "left"},
    {77, "right"},
    {71, "home"},
    {79, "end"},
    {73, "pgup"},
    {81, "pgdn"},
    {83, "del"},
    {82, "ins"},
}};

// Control keys by their first byte.
constexpr std::array<KeyName, 4> kControlKeys{{
    {27, "esc"},
    {13, "enter"},
    {8, "backspace"},
    {9, "tab"},
}};

template <size_t N>
std::string_view name_of(const std::array<KeyName, N>& table, unsigned char code) {
  for (const KeyName& k : table)
    if (k.code == code) return k.name;
  return {};
}

// INKEY$ (wait): the next key, waiting up to `seconds` for one to arrive.
// Once standard input has ended no key can come, so the wait ends at once.
std::string read_key(double seconds) {
  std::string key = platform::keyboard_poll();
  if (!key.empty() || !(seconds > 0)) return key;
  const double deadline = platform::clock_seconds() + seconds;
  while (platform::clock_seconds() < deadline) {
    key = platform::keyboard_poll();
    if (!key.empty() || platform::keyboard_ended()) break;
    platform::sleep_ms(kInkeyPollMs);
  }
  return key;
}

}  // namespace

std::string inkey_key_name(std::string_view key) {
  if (key.empty()) return {};
  const auto first = static_cast<unsigned char>(key[0]);
  std::string_view name;
  if (key.size() == 2 && (first == 0 || first == 255)) {
    name = name_of(kExtendedKeys, static_cast<unsigned char>(key[1]));
  } else {
    name = name_of(kControlKeys, first);
  }
  return std::string(name.empty() ? key : name);
}

// IIF(cond, a, b): the condition and the chosen part are evaluated again (so
// their side effects show twice) and the chosen Value copied whole.
void iif(const BuiltinCall& c) {
  if (c.count() < 3) {
    report_error(kIifMessage);
    return;
  }
  const int chosen = is_true(c.arg_node(1)) ? 2 : 3;
  c.set_value(c.evaluate_arg(chosen));
}

// INKEY$ [(wait)]: a key name, a character or ""; "enter" in batch mode.
void inkey(const BuiltinCall& c) {
  if (batch_mode) {
    c.set_text(std::string_view("enter"));
    return;
  }
  c.set_text(inkey_key_name(read_key(c.arg_number(1))));
}

void date_text(const BuiltinCall& c) { c.set_text(clock_date_text()); }
void time_text(const BuiltinCall& c) { c.set_text(clock_time_text()); }
void timer(const BuiltinCall& c) { c.set_number(platform::clock_seconds()); }

}  // namespace builtin
}  // namespace tarvel
