#include "flight/ApproachView.h"

#include <cmath>
#include <string_view>

#include "console/Screen.h"
#include "flight/FlightPanel.h"
#include "protocol/Protocol.h"

namespace flightsim {
namespace {

// The runway picture: the view's columns 49 to 79 with the runway centred on
// runwayCentreCol, 16.7 feet a column, so the 200-foot runway spans about 12 of
// them. It comes into sight 12,000 feet before the glide-path origin, its
// four lines from row 13 on, the aircraft's mark on the row below them.
constexpr float columnsPerFoot = 0.05988024f;
constexpr float runwayPicRange = 12000;
constexpr float viewFirstCol = 49;
constexpr float viewLastCol = 79;
constexpr int runwayPicRow = 13;
constexpr int aircraftMarkRow = 17;

}  // namespace

float aircraftMarkColumn(float rwyCross) {
  float col = std::floor(rwyCross * columnsPerFoot) + runwayCentreCol;
  if (col < viewFirstCol) col = viewFirstCol;
  if (col > viewLastCol) col = viewLastCol;
  return col;
}

void drawApproach(Sim& sim, const ApproachStep& step) {
  Console& out = sim.console;
  FlightState& fs = sim.fs;
  if (step.needlesMove) drawCrossPointer(sim);
  drawMarkerLamp(out, fs);

  if (fs.runwayInSight != 1 && fs.rwyAlong <= runwayPicRange) {
    fs.runwayInSight = 1;
    for (int k = 0; k < 4; ++k)
      writeLineAt(out, runwayPicRow + k, viewFirstCol, sim.tables.runwayPic[k]);
  }

  if (fs.runwayInSight != 0) {
    writeLineAt(out, aircraftMarkRow, toIndex(fs.planeCol), " ");
    const float col = aircraftMarkColumn(fs.rwyCross);
    writeLineAt(out, aircraftMarkRow, toIndex(col), std::string_view(&boxVertical, 1));
    fs.planeCol = col;
  }
}

}  // namespace flightsim
