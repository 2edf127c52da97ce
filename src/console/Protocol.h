#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace flightsim {

// Box glyphs, single bytes of code page 437.
inline constexpr char boxHorizontal = static_cast<char>(196);
inline constexpr char boxVertical = static_cast<char>(179);
inline constexpr char boxTopLeft = static_cast<char>(218);
inline constexpr char boxTopRight = static_cast<char>(191);
inline constexpr char boxBottomLeft = static_cast<char>(192);
inline constexpr char boxBottomRight = static_cast<char>(217);
inline constexpr char boxCross = static_cast<char>(197);

inline constexpr std::string_view lineEnd = "\r\n";

// The control sequences sent to the console, built once per phase by
// initConsole.
struct ConsoleProtocol {
  std::string clearScreen;
  std::string revOn;
  std::string revOff;
  std::string cursorOff;
  std::string cursorOn;
};

// The four-byte cursor address of (row, column).
std::string cursorTo(std::int16_t row, std::int16_t column);

// A number rendered with a picture; at most a few dozen characters.
struct RenderedField {
  char text[64];
  int length = 0;
  std::string_view view() const { return {text, static_cast<std::size_t>(length)}; }
};

RenderedField renderPicture(std::string_view picture, float value);

// Free-format number of the report lines: sign or blank, digits, blank.
std::string formatNumber(float value);

}  // namespace flightsim
