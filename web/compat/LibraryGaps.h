#pragma once
// Included before every source of the WebAssembly build: what emscripten
// 3.1.6's C++ library (libc++ 13) lacks of C++20, from the compiler's own
// builtins, and only where the library says it is missing.
#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of one size");
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
