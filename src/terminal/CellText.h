#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace flightsim {

// A box glyph of the console as other terminals show it.
struct BoxGlyph {
  std::uint8_t byte;      // the console's own, code page 437
  std::string_view utf8;  // the Unicode line character
  char ascii;             // where there are no line characters
  char lineDrawing;       // its letter in the VT100 line-drawing set (curses' ACS)
};

// The box glyph of a byte, nullptr when the byte is none.
const BoxGlyph* boxGlyph(std::uint8_t byte);

// One screen cell as text: printable ASCII as it is, a box glyph as its
// UTF-8 line character (or - | + without UTF-8), anything else as "?".
void appendCellText(std::string& out, std::uint8_t ch, bool utf8);

}  // namespace flightsim
