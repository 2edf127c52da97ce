#include "hosts/ScreenText.h"

#include <cstdint>

#include "protocol/Protocol.h"
#include "terminal/CellText.h"

namespace flightsim {

std::string plainText(const ScreenModel& screen, bool utf8) {
  int last = ScreenModel::rows - 1;
  while (last >= 0 && screen.text(last).find_first_not_of(' ') == std::string::npos) --last;
  std::string out;
  for (int r = 0; r <= last; ++r) {
    int end = ScreenModel::columns;
    while (end > 0 && screen.cell(r, end - 1).ch == ' ') --end;
    for (int c = 0; c < end; ++c) appendCellText(out, screen.cell(r, c).ch, utf8);
    out += '\n';
  }
  return out;
}

std::string repaint(const ScreenModel& screen) {
  std::string out =
      "\x1b"
      "E";
  for (int r = 0; r < ScreenModel::rows; ++r) {
    // Blank cells at the end of a row need no writing unless reversed.
    int end = ScreenModel::columns;
    while (end > 0 && screen.cell(r, end - 1) == ScreenModel::Cell{}) --end;
    if (end == 0) continue;
    out += cursorTo(static_cast<std::int16_t>(r), 0);
    bool reverse = false;
    for (int c = 0; c < end; ++c) {
      const ScreenModel::Cell& cell = screen.cell(r, c);
      if (cell.reverse != reverse) {
        out += cell.reverse ? "\x1bp" : "\x1bq";
        reverse = cell.reverse;
      }
      out += static_cast<char>(cell.ch);
    }
    if (reverse) out += "\x1bq";
  }
  out += cursorTo(static_cast<std::int16_t>(screen.cursorRow()),
                  static_cast<std::int16_t>(screen.cursorColumn()));
  if (screen.reverseMode()) out += "\x1bp";
  out += screen.cursorVisible() ? "\x1by5" : "\x1bx5";
  return out;
}

}  // namespace flightsim
