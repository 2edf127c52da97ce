#include "flight/ApproachView.h"

#include <cmath>
#include <string_view>

#include "console/Screen.h"
#include "flight/FlightPanel.h"
#include "protocol/Protocol.h"

namespace flightsim {
namespace {

constexpr float columnsPerFoot = 0.05988024f;
constexpr float runwayPicRange = 12000;

}  // namespace

float aircraftMarkColumn(float rwyCross) {
  float col = std::floor(rwyCross * columnsPerFoot) + 64;
  if (col < 49) col = 49;
  if (col > 79) col = 79;
  return col;
}

void drawApproach(Sim& sim, const ApproachStep& step) {
  Console& out = sim.console;
  FlightState& fs = sim.fs;
  if (step.needlesMove) drawCrossPointer(sim);
  drawMarkerLamp(out, fs);

  if (fs.runwayInSight != 1 && fs.rwyAlong <= runwayPicRange) {
    fs.runwayInSight = 1;
    for (int k = 0; k < 4; ++k) writeLineAt(out, 13 + k, 49, sim.tables.runwayPic[k]);
  }

  if (fs.runwayInSight != 0) {
    writeLineAt(out, 17, toIndex(fs.planeCol), " ");
    const float col = aircraftMarkColumn(fs.rwyCross);
    writeLineAt(out, 17, toIndex(col), std::string_view(&boxVertical, 1));
    fs.planeCol = col;
  }
}

}  // namespace flightsim
