#pragma once

#include "terminal/ScreenModel.h"

namespace flightsim::testing {

// What the console below showed at one pass's key read, with the clock and
// fuel then: a pass gone to must show exactly what the flight showed.
struct Seen {
  ScreenModel screen;
  float clock = 0;
  float fuel = 0;
};

// Cell for cell, with reverse video; and the cursor.
inline bool sameCells(const ScreenModel& a, const ScreenModel& b) {
  for (int r = 0; r < ScreenModel::rows; ++r)
    for (int c = 0; c < ScreenModel::columns; ++c)
      if (!(a.cell(r, c) == b.cell(r, c))) return false;
  return a.cursorRow() == b.cursorRow() && a.cursorColumn() == b.cursorColumn();
}

}  // namespace flightsim::testing
