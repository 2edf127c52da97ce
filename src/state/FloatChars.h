#pragma once

#include <charconv>

namespace flightsim {

// Floating-point std::to_chars and std::from_chars, with the standard's
// results on every build: the C++ library's own where it has them
// (__cpp_lib_to_chars), otherwise the same text through the C library's
// correctly rounded conversions, which the standard defines them by. The
// WebAssembly build's library has only the integer ones.
std::to_chars_result floatToChars(char* first, char* last, float value);
std::to_chars_result floatToChars(char* first, char* last, double value);
std::to_chars_result floatToChars(char* first, char* last, float value, std::chars_format fmt);
std::to_chars_result floatToChars(char* first, char* last, double value, std::chars_format fmt);
std::to_chars_result floatToChars(char* first, char* last, float value, std::chars_format fmt,
                                  int precision);
std::to_chars_result floatToChars(char* first, char* last, double value, std::chars_format fmt,
                                  int precision);

std::from_chars_result floatFromChars(const char* first, const char* last, float& value,
                                      std::chars_format fmt = std::chars_format::general);
std::from_chars_result floatFromChars(const char* first, const char* last, double& value,
                                      std::chars_format fmt = std::chars_format::general);

namespace fallback {
// The C library's way, always compiled, so that native tests hold it to the
// C++ library's results.
std::to_chars_result toChars(char* first, char* last, double value, bool isFloat,
                             std::chars_format fmt, bool shortest, int precision);
std::from_chars_result fromChars(const char* first, const char* last, double& value, bool isFloat,
                                 std::chars_format fmt);
}  // namespace fallback

}  // namespace flightsim
