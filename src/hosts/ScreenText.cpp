/*
 * Turns the emulated screen into what the terminal is left with after a run. One path picks a pair
 * of reverse-video strings from the terminal's capabilities and renders the bottom rows as text
 * with them; the other builds the few control bytes that hand a console back. Both find the end of
 * the picture with the same row scan, and both only return strings, leaving the writing to the
 * caller.
 */
#include "hosts/ScreenText.h"

#include <algorithm>
#include <cstdint>

#include "protocol/Protocol.h"
#include "terminal/CellText.h"

namespace flightsim {
namespace {

// A capability string without its padding delays.
std::string withoutPadding(const char* cap) {
  std::string out;
  for (std::string_view s = cap; !s.empty();) {
    // Only a well-formed delay is dropped: "$<5/>" goes, while "$<a>" or an unclosed "$<" is
    // copied as text.
    if (s.starts_with("$<")) {
      const auto close = s.find('>');
      if (close != std::string_view::npos &&
          s.substr(2, close - 2).find_first_not_of("0123456789.*/") == std::string_view::npos) {
        s.remove_prefix(close + 1);
        continue;
      }
    }
    out += s.front();
    s.remove_prefix(1);
  }
  return out;
}

// A capability that is nothing but padding, such as "$<5>", counts as missing.
bool present(const char* cap) {
  return cap != nullptr && *cap != '\0' && !withoutPadding(cap).empty();
}

bool blank(const ScreenModel::Cell& cell) {
  return cell == ScreenModel::Cell{};
}

bool rowInUse(const ScreenModel& screen, int row) {
  for (int c = 0; c < ScreenModel::columns; ++c)
    if (!blank(screen.cell(row, c))) return true;
  return false;
}

// The last row with anything on it, -1 for an empty screen.
int lastRowInUse(const ScreenModel& screen) {
  int last = ScreenModel::rows - 1;
  while (last >= 0 && !rowInUse(screen, last)) --last;
  return last;
}

}  // namespace

ReverseVideo chooseReverseVideo(const char* rev, const char* sgr0, const char* smso,
                                const char* rmso) {
  // Reverse without a way back would leave the shell's prompt reversed.
  if (present(rev) && present(sgr0)) return {withoutPadding(rev), withoutPadding(sgr0)};
  // Also reached when rev exists but sgr0 does not.
  if (present(smso) && present(rmso)) return {withoutPadding(smso), withoutPadding(rmso)};
  if (present(smso) && present(sgr0)) return {withoutPadding(smso), withoutPadding(sgr0)};
  return {};
}

std::string finalText(const ScreenModel& screen, bool utf8, const ReverseVideo& video) {
  const bool showReverse = !video.on.empty() && !video.off.empty();
  const int last = lastRowInUse(screen);
  // With 24 rows and row 23 in use, first is 1 and row 0 is lost; an empty screen gives last -1
  // and no text.
  const int first = std::max(0, last - (finalTextRows - 1));
  std::string out;
  for (int r = first; r <= last; ++r) {
    int end = ScreenModel::columns;
    while (end > 0 && blank(screen.cell(r, end - 1))) --end;
    bool reverse = false;
    for (int c = 0; c < end; ++c) {
      const ScreenModel::Cell& cell = screen.cell(r, c);
      if (showReverse && cell.reverse != reverse) {
        out += cell.reverse ? video.on : video.off;
        reverse = cell.reverse;
      }
      appendCellText(out, cell.ch, utf8);
    }
    // Off before the line end, so that no scroll paints a reversed row.
    if (reverse) out += video.off;
    out += '\n';
  }
  return out;
}

std::string handBack(const ScreenModel& screen, bool afterReport) {
  std::string out;
  if (screen.reverseMode()) out += revOff;
  if (!screen.cursorVisible()) out += cursorOn;
  if (!afterReport) return out;
  const int last = lastRowInUse(screen);
  // Already at the start of a free row, so no move is needed; on an empty screen any row
  // qualifies.
  if (screen.cursorColumn() == 0 && screen.cursorRow() > last) return out;
  if (last < ScreenModel::rows - 1) {
    out += cursorTo(static_cast<std::int16_t>(last + 1), 0);
  } else {
    out += cursorTo(ScreenModel::rows - 1, 0);
    out += lineEnd;
  }
  return out;
}

}  // namespace flightsim
