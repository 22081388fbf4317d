// Decoding of terminal key sequences (xterm, VT220 and the Linux console)
// into PC keyboard scan codes.
#include "platform/key_decode.h"

#include <array>
#include <string_view>

namespace tarvel::platform {
namespace {

// Turns the bytes a terminal sends into keys, one per call, and erases what it used from the front
// of the caller's string. Bytes that begin with Escape are split by their second byte into the "["
// and "O" forms, whose final byte or number is looked up as a PC scan code; other bytes pass as
// UTF-8 characters or through take_plain_key. No state is kept between calls: an unfinished
// sequence stays in the string, so the caller appends more bytes and calls again, or passes
// more_may_come as false to take what is there.
constexpr char kEscape = 0x1b;

// PC scan codes of the extended keys.
enum ScanCode : unsigned char {
  KEY_NONE = 0,
  KEY_F1 = 59, KEY_F2 = 60, KEY_F3 = 61, KEY_F4 = 62, KEY_F5 = 63,
  KEY_F6 = 64, KEY_F7 = 65, KEY_F8 = 66, KEY_F9 = 67, KEY_F10 = 68,
  KEY_HOME = 71, KEY_UP = 72, KEY_PGUP = 73, KEY_LEFT = 75, KEY_RIGHT = 77,
  KEY_END = 79, KEY_DOWN = 80, KEY_PGDN = 81, KEY_INS = 82, KEY_DEL = 83,
  KEY_F11 = 133, KEY_F12 = 134,
};

// Final letters shared by "ESC [ x" and "ESC O x" (with any modifiers).
unsigned char letter_code(char final_byte) {
  switch (final_byte) {
    case 'A': return KEY_UP;
    case 'B': return KEY_DOWN;
    case 'C': return KEY_RIGHT;
    case 'D': return KEY_LEFT;
    case 'H': return KEY_HOME;
    case 'F': return KEY_END;
    case 'P': return KEY_F1;
    case 'Q': return KEY_F2;
    case 'R': return KEY_F3;
    case 'S': return KEY_F4;
    default: return KEY_NONE;
  }
}

// "ESC [ n ~": the VT220 numbered keys.
unsigned char tilde_code(int n) {
  // Several numbers may lead to one key: 1 and 7 both give Home, 4 and 8 both give End. A number
  // that is not in the table, such as 16, gives KEY_NONE.
  struct Entry {
    int number;
    unsigned char code;
  };
  static constexpr std::array<Entry, 20> kTable{{
      {1, KEY_HOME}, {2, KEY_INS}, {3, KEY_DEL}, {4, KEY_END}, {5, KEY_PGUP},
      {6, KEY_PGDN}, {7, KEY_HOME}, {8, KEY_END}, {11, KEY_F1}, {12, KEY_F2},
      {13, KEY_F3}, {14, KEY_F4}, {15, KEY_F5}, {17, KEY_F6}, {18, KEY_F7},
      {19, KEY_F8}, {20, KEY_F9}, {21, KEY_F10}, {23, KEY_F11}, {24, KEY_F12},
  }};
  for (const Entry& e : kTable) {
    if (e.number == n) return e.code;
  }
  return KEY_NONE;
}

// The braces build the string from two characters, so the leading 0 byte is kept; Up becomes the
// bytes 0 and 72.
std::string extended(unsigned char code) { return std::string{'\0', static_cast<char>(code)}; }

std::string take(std::string& bytes, size_t length) {
  std::string key = bytes.substr(0, length);
  bytes.erase(0, length);
  return key;
}

// A sequence known to be complete at length; known ones become extended keys.
std::string take_sequence(std::string& bytes, size_t length, unsigned char code) {
  std::string raw = take(bytes, length);
  // KEY_NONE stands for an unknown sequence, which is handed on whole so that its tail is not read
  // as typed text.
  return code == KEY_NONE ? raw : extended(code);
}

// "ESC [ params final", or the Linux console's "ESC [ [ A".."E" for F1-F5.
std::optional<std::string> take_csi(std::string& bytes, bool more_may_come) {
  size_t i = 2;
  if (i < bytes.size() && bytes[i] == '[') {
    if (i + 1 >= bytes.size()) return more_may_come ? std::nullopt : std::optional(take(bytes, i + 1));
    char c = bytes[i + 1];
    unsigned char code = KEY_NONE;
    // The letters run in step with the scan codes: 'C' gives 59 + 2 = 61, which is F3.
    if (c >= 'A' && c <= 'E') code = static_cast<unsigned char>(KEY_F1 + (c - 'A'));
    return take_sequence(bytes, i + 2, code);
  }
  int number = 0;
  bool first_parameter = true;
  while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3f) {  // parameters
    if (bytes[i] == ';') first_parameter = false;
    // Only the first parameter names the key; later ones carry modifiers. "ESC [ 3 ; 5 ~" gives
    // number 3 and so Del. The limit stops number at four digits, so a long run of digits cannot
    // overflow the int.
    if (first_parameter && bytes[i] >= '0' && bytes[i] <= '9' && number < 1000) {
      number = number * 10 + (bytes[i] - '0');
    }
    ++i;
  }
  while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2f) ++i;  // intermediates
  // The final byte has not arrived. Nothing is removed while more may come, so the next call
  // parses the sequence again from its start.
  if (i >= bytes.size()) return more_may_come ? std::nullopt : std::optional(take(bytes, i));
  char final_byte = bytes[i];
  unsigned char code = final_byte == '~' ? tilde_code(number) : letter_code(final_byte);
  return take_sequence(bytes, i + 1, code);
}

size_t utf8_length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::optional<std::string> take_terminal_key(std::string& bytes, bool more_may_come) {
  if (bytes.empty()) return std::nullopt;
  auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead != kEscape) {
    size_t length = 1;
    size_t wanted = utf8_length(lead);
    // Counting stops at the first byte that is not a continuation byte, so a broken character does
    // not swallow the key after it.
    while (length < wanted && length < bytes.size() &&
           (static_cast<unsigned char>(bytes[length]) & 0xC0) == 0x80) {
      ++length;
    }
    // Waits only when the bytes ran out. E2 82 alone is kept for its third byte, while E2 followed
    // by 'A' is not held back.
    if (length < wanted && length == bytes.size() && more_may_come) return std::nullopt;
    if (length == 1) return take_plain_key(bytes);
    return take(bytes, length);
  }
  // An Escape by itself may be the key or the start of a sequence; more_may_come decides which.
  if (bytes.size() == 1) return more_may_come ? std::nullopt : std::optional(take(bytes, 1));
  if (bytes[1] == '[') return take_csi(bytes, more_may_come);
  if (bytes[1] == 'O') {
    if (bytes.size() == 2) return more_may_come ? std::nullopt : std::optional(take(bytes, 2));
    return take_sequence(bytes, 3, letter_code(bytes[2]));
  }
  return take(bytes, 1);  // a lone Escape; the next byte is a key of its own
}

std::string take_plain_key(std::string& bytes) {
  char c = bytes[0];
  bytes.erase(0, 1);
  if (c == '\n') c = '\r';
  if (c == 0x7f) c = '\b';
  return std::string(1, c);
}

}  // namespace tarvel::platform
