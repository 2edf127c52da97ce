#include "terminal/CellText.h"

#include "protocol/Protocol.h"

namespace flightsim {

void appendCellText(std::string& out, std::uint8_t ch, bool utf8) {
  const char* line = nullptr;
  char ascii = '+';
  switch (ch) {
    case static_cast<std::uint8_t>(boxHorizontal):
      line = "\u2500";
      ascii = '-';
      break;
    case static_cast<std::uint8_t>(boxVertical):
      line = "\u2502";
      ascii = '|';
      break;
    case static_cast<std::uint8_t>(boxTopLeft):
      line = "\u250c";
      break;
    case static_cast<std::uint8_t>(boxTopRight):
      line = "\u2510";
      break;
    case static_cast<std::uint8_t>(boxBottomLeft):
      line = "\u2514";
      break;
    case static_cast<std::uint8_t>(boxBottomRight):
      line = "\u2518";
      break;
    case static_cast<std::uint8_t>(boxCross):
      line = "\u253c";
      break;
    default:
      out += ch < 128 ? static_cast<char>(ch) : '?';
      return;
  }
  if (utf8)
    out += line;
  else
    out += ascii;
}

}  // namespace flightsim
