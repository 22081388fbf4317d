#pragma once
// bit_cast: std::bit_cast where the C++ library has it, otherwise the
// compiler's built-in that std::bit_cast is made of (older libc++, as in the
// WebAssembly build).

#include <bit>

namespace tarvel {

#if defined(__cpp_lib_bit_cast)
using std::bit_cast;
#else
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

}  // namespace tarvel
