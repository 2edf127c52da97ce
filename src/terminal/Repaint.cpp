#include "terminal/Repaint.h"

#include "protocol/Protocol.h"

namespace flightsim {
namespace {

bool blank(const ScreenModel::Cell& cell) {
  return cell == ScreenModel::Cell{};
}

}  // namespace

std::string repaint(const ScreenModel& screen) {
  // A clear leaves the reverse-video mode as it was: switch it off first.
  std::string out(clearScreen);
  out += revOff;
  for (int r = 0; r < ScreenModel::rows; ++r) {
    // Blank cells at the end of a row need no writing unless reversed.
    int end = ScreenModel::columns;
    while (end > 0 && blank(screen.cell(r, end - 1))) --end;
    if (end == 0) continue;
    out += cursorTo(static_cast<std::int16_t>(r), 0);
    bool reverse = false;
    for (int c = 0; c < end; ++c) {
      const ScreenModel::Cell& cell = screen.cell(r, c);
      if (cell.reverse != reverse) {
        out += cell.reverse ? revOn : revOff;
        reverse = cell.reverse;
      }
      out += static_cast<char>(cell.ch);
    }
    if (reverse) out += revOff;
  }
  out += cursorTo(static_cast<std::int16_t>(screen.cursorRow()),
                  static_cast<std::int16_t>(screen.cursorColumn()));
  if (screen.reverseMode()) out += revOn;
  out += screen.cursorVisible() ? cursorOn : cursorOff;
  return out;
}

}  // namespace flightsim
