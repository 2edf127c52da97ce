#pragma once

#include <cstdint>
#include <string>

namespace flightsim {

// One screen cell as text: printable ASCII as it is, a box glyph as its
// UTF-8 line character (or - | + without UTF-8), anything else as "?".
void appendCellText(std::string& out, std::uint8_t ch, bool utf8);

}  // namespace flightsim
