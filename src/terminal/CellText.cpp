/*
 * Turns single screen bytes into text by way of one small table of box glyphs, which boxGlyph()
 * searches and appendCellText() draws its replacements from.
 */
#include "terminal/CellText.h"

#include <array>

#include "protocol/Protocol.h"

namespace flightsim {
namespace {

constexpr std::uint8_t byteOf(char glyph) {
  return static_cast<std::uint8_t>(glyph);
}

constexpr std::array<BoxGlyph, 7> boxGlyphs = {{
    {byteOf(boxHorizontal), "\u2500", '-', 'q'},
    {byteOf(boxVertical), "\u2502", '|', 'x'},
    {byteOf(boxTopLeft), "\u250c", '+', 'l'},
    {byteOf(boxTopRight), "\u2510", '+', 'k'},
    {byteOf(boxBottomLeft), "\u2514", '+', 'm'},
    {byteOf(boxBottomRight), "\u2518", '+', 'j'},
    {byteOf(boxCross), "\u253c", '+', 'n'},
}};

}  // namespace

// The result points into the constant table, so it stays valid for the whole run and is not the
// caller's to free.
const BoxGlyph* boxGlyph(std::uint8_t byte) {
  for (const BoxGlyph& g : boxGlyphs)
    if (g.byte == byte) return &g;
  return nullptr;
}

void appendCellText(std::string& out, std::uint8_t ch, bool utf8) {
  if (const BoxGlyph* g = boxGlyph(ch)) {
    if (utf8)
      out += g->utf8;
    else
      out += g->ascii;
    return;
  }
  out += ch < 128 ? static_cast<char>(ch) : '?';
}

}  // namespace flightsim
