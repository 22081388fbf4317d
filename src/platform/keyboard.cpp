// The keyboard: keys from a terminal in key mode, from a pipe or file one
// byte at a time, or from the text fed to the recording double. Standard
// input is read into one queue that INPUT lines share.
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/internal.h"
#include "platform/key_decode.h"
#include "platform/platform.h"

namespace tarvel::platform {
namespace {

// After an Escape byte, how long the rest of a key's sequence may take to
// arrive before the Escape counts as a key of its own.
constexpr int kEscapeSequenceWaitMs = 25;
// Bytes taken from standard input per read.
constexpr size_t kReadChunkBytes = 4096;

std::string pending;
bool input_ended = false;
// Set once the script itself was read from standard input: keys then meet
// the end of input, as in a pipe, even when it was a terminal.
bool input_used_up = false;
// A script read from standard input may not be longer than this.
constexpr size_t kMaxScriptBytes = size_t{256} << 20;
std::string fed;

// The first terminal key of the queue, waiting briefly for the rest of an
// escape sequence.
std::optional<std::string> take_key_from_terminal() {
  if (auto key = take_terminal_key(pending, true)) return key;
  if (pending.empty()) return std::nullopt;
  internal::input_fill(kEscapeSequenceWaitMs);
  return take_terminal_key(pending, false);
}

}  // namespace

std::string& internal::input_pending() { return pending; }
std::string& internal::recorded_input() { return fed; }

bool internal::input_fill(int timeout_ms) {
  if (input_ended) return false;
  struct pollfd request {STDIN_FILENO, POLLIN, 0};
  for (;;) {
    int ready = internal::wait_unless_interrupted(&request, 1, timeout_ms);
    if (ready < 0 && errno == EINTR) {
      if (timeout_ms < 0 && !interrupt_pending()) continue;
      return true;
    }
    if (ready == 0) return true;  // nothing yet
    if (ready < 0 || (request.revents & POLLNVAL) != 0) break;
    char chunk[kReadChunkBytes];
    ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n > 0) {
      pending.append(chunk, static_cast<size_t>(n));
      return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    break;
  }
  input_ended = true;
  return false;
}

bool keyboard_is_terminal() { return !input_used_up && isatty(STDIN_FILENO) == 1; }

std::string read_standard_input() {
  input_used_up = true;
  while (pending.size() <= kMaxScriptBytes && internal::input_fill(-1)) {
  }
  input_ended = true;
  std::string text;
  if (pending.size() <= kMaxScriptBytes) text.swap(pending);
  pending.clear();
  return text;
}

std::string keyboard_poll() {
  if (internal::recording()) return fed.empty() ? std::string() : take_plain_key(fed);
  console_flush();
  if (!keyboard_is_terminal()) {
    if (pending.empty()) internal::input_fill(0);
    return pending.empty() ? std::string() : take_plain_key(pending);
  }
  internal::enter_key_mode();
  if (pending.empty()) internal::input_fill(0);
  return take_key_from_terminal().value_or("");
}

bool keyboard_ended() {
  if (internal::recording()) return false;
  return input_ended && pending.empty();
}

std::string keyboard_wait() {
  if (internal::recording()) return fed.empty() ? std::string() : take_plain_key(fed);
  console_flush();
  if (!keyboard_is_terminal()) {
    while (pending.empty() && !interrupt_pending() && internal::input_fill(-1)) {
    }
    return pending.empty() ? std::string() : take_plain_key(pending);
  }
  internal::enter_key_mode();
  for (;;) {
    if (auto key = take_key_from_terminal()) return *key;
    if (interrupt_pending() || !internal::input_fill(-1)) return std::string();
  }
}

}  // namespace tarvel::platform
