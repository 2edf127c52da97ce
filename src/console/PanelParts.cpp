#include "console/PanelParts.h"

#include "console/Screen.h"

namespace flightsim {

void drawScale(Sim& sim, int first, int last, int column, float markerRow, bool markerLine) {
  for (int r = first; r <= last; ++r) {
    runAt(sim, r, column, sim.proto.revOn);
    line(sim, " ");
  }
  if (markerLine)
    lineAt(sim, toIndex(markerRow), column, ">");
  else
    runAt(sim, toIndex(markerRow), column, ">");
}

}  // namespace flightsim
