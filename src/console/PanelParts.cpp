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

void printInstrumentFields(Sim& sim) {
  const FlightState& fs = sim.fs;
  printField(sim, 1, 0, "######", fs.fuelLbs);
  printField(sim, 1, 7, "###", fs.fuelPct);
  printField(sim, 1, 39, "###", fs.heading);
  printField(sim, 4, 39, "###", fs.airspeed);
  printField(sim, 4, 46, "######", fs.vertSpeed);
  printField(sim, 4, 55, "##,###", fs.altitude);
  printField(sim, 5, 0, "###", fs.vhfFreq);
}

void loadPanelLabels(Sim& sim, int count) {
  for (int i = 0; i < count; ++i) sim.tables.panelLabels[i] = std::string(sim.data.readLabel());
}

}  // namespace flightsim
