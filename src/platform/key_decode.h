#pragma once
// Turning bytes read from standard input into keys: terminal escape
// sequences become the two-byte extended keys of the PC keyboard (a 0 byte
// and the scan code).

#include <optional>
#include <string>

namespace tarvel::platform {

// Takes the first key from bytes read from a terminal and removes its bytes.
// Returns nullopt when bytes is empty, or when the key's sequence is not
// complete yet and more_may_come is set. Unknown sequences come back as read.
std::optional<std::string> take_terminal_key(std::string& bytes, bool more_may_come);

// Takes one byte from a pipe or file as a key: a line feed is read as Enter
// (13) and DEL as Backspace (8). bytes must not be empty.
std::string take_plain_key(std::string& bytes);

}  // namespace tarvel::platform
