#include "flight/FlightPanel.h"

#include <string>

#include "console/Screen.h"

namespace flightsim {

void drawCrossPointer(Sim& sim) {
  FlightState& fs = sim.fs;
  if (fs.rwyAlong <= 750) return;
  const int oldCol = toIndex(fs.locNeedlePrev + 8);
  const int newCol = toIndex(fs.locNeedle + 8);
  const int oldRow = toIndex(fs.gsNeedlePrev + 18);
  const int newRow = toIndex(fs.gsNeedle + 18);
  const std::string cross(1, boxCross);
  line(sim, sim.proto.revOff);
  for (int r = 15; r <= 21; ++r) lineAt(sim, r, oldCol, " ");
  lineAt(sim, oldRow, 1, blankRun(15));
  for (int r = 15; r <= 21; ++r) lineAt(sim, r, newCol, cross);
  lineAt(sim, newRow, 1, std::string(15, boxCross));
  lineAt(sim, newRow, newCol, cross);
  lineAt(sim, 18, 8, "O");
  fs.locNeedlePrev = fs.locNeedle;
  fs.gsNeedlePrev = fs.gsNeedle;
}

void drawFlightPanel(Sim&) {}
void refreshFlightPanel(Sim&) {}

}  // namespace flightsim
