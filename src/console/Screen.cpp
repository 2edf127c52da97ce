/*
 * Sends text, addressed text and numbers to the console as a plain sequence of writes, with
 * nothing buffered here. Addressed writers send the cursor sequence first, and the line variants
 * add the line end last. Fractional positions become whole cells through toIndex.
 */
#include "console/Screen.h"

#include <cmath>
#include <string>

#include "console/Picture.h"
#include "protocol/Protocol.h"

namespace flightsim {
namespace {

void writeAddress(Console& out, int row, int column) {
  out.write(cursorTo(static_cast<std::int16_t>(row), static_cast<std::int16_t>(column)));
}

}  // namespace

void writeText(Console& out, std::string_view text) {
  out.write(text);
}

void writeLine(Console& out, std::string_view text) {
  out.write(text);
  out.write(lineEnd);
}

void writeTextAt(Console& out, int row, int column, std::string_view text) {
  writeAddress(out, row, column);
  out.write(text);
}

void writeLineAt(Console& out, int row, int column, std::string_view text) {
  writeTextAt(out, row, column, text);
  out.write(lineEnd);
}

void writeLineEnd(Console& out) {
  out.write(lineEnd);
}

void printField(Console& out, float row, float column, std::string_view picture, float value) {
  // The view points into this object's own buffer, so the object has to outlive the write.
  const RenderedField field = renderPicture(picture, value);
  writeAddress(out, toIndex(row), toIndex(column));
  out.write(revOn);
  out.write(field.view());
  out.write(revOff);
}

void printNumber(Console& out, float value) {
  out.write(formatNumber(value));
}

void pause(Console& out, int count) {
  if (count < 1) return;
  out.pause(count);
}

void fillSpacePad(Tables& tables) {
  for (std::size_t i = 0; i < tables.spacePad.size(); ++i) tables.spacePad[i] = std::string(i, ' ');
}

// The view refers to static storage and stays valid after the return; counts outside the range are
// clamped, so -3 gives an empty run.
std::string_view blankRun(int n) {
  static constexpr std::string_view kBlanks =
      "                                                                                ";
  if (n < 0) n = 0;
  if (n > static_cast<int>(kBlanks.size())) n = static_cast<int>(kBlanks.size());
  return kBlanks.substr(0, static_cast<std::size_t>(n));
}

int toIndex(float value) {
  // Non-finite and huge values are caught before lround, whose result would otherwise be
  // unspecified. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  if (!std::isfinite(value)) return 0;
  if (value > 1e6f) return 1000000;
  if (value < -1e6f) return -1000000;
  return static_cast<int>(std::lround(value));
}

}  // namespace flightsim
