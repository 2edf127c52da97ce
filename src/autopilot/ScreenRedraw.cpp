/*
 * Turns a screen model into one run of bytes for each row that shows anything, so blank rows add
 * nothing after the clear. The reverse-video state is tracked across runs, and the cursor and
 * modes come last because drawing would upset them.
 */
#include "autopilot/ScreenRedraw.h"

#include "protocol/Protocol.h"

namespace flightsim::autopilot {
namespace {

constexpr char esc = 27;

bool plain(const ScreenModel::Cell& cell) {
  return cell == ScreenModel::Cell{};
}

}  // namespace

std::string redrawBytes(const ScreenModel& screen) {
  std::string out{esc, 'E', esc, 'q'};
  bool reverse = false;
  for (int r = 0; r < ScreenModel::rows; ++r) {
    int first = 0;
    while (first < ScreenModel::columns && plain(screen.cell(r, first))) ++first;
    if (first == ScreenModel::columns) continue;
    // This scan needs no lower bound: the cell at first is not plain and stops it.
    int last = ScreenModel::columns - 1;
    while (plain(screen.cell(r, last))) --last;
    out += cursorTo(static_cast<std::int16_t>(r), static_cast<std::int16_t>(first));
    for (int c = first; c <= last; ++c) {
      const ScreenModel::Cell& cell = screen.cell(r, c);
      if (cell.reverse != reverse) {
        reverse = cell.reverse;
        out += reverse ? "\x1bp" : "\x1bq";
      }
      out += static_cast<char>(cell.ch);
    }
  }
  out += cursorTo(static_cast<std::int16_t>(screen.cursorRow()),
                  static_cast<std::int16_t>(screen.cursorColumn()));
  out += screen.reverseMode() ? "\x1bp" : "\x1bq";
  out += screen.cursorVisible() ? "\x1by5" : "\x1bx5";
  return out;
}

}  // namespace flightsim::autopilot
