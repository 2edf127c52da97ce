#include "departure/DeparturePanel.h"

#include <string>

#include "console/Clock.h"
#include "console/PanelParts.h"
#include "console/Screen.h"
#include "protocol/Protocol.h"

namespace flightsim {
namespace {

void labelLine(Sim& sim, int row, int column, const LabelRun& l) {
  lineAt(sim, row, column, l.str());
}

}  // namespace

void drawLeverBlockLabels(Sim& sim) {
  labelLine(sim, 10, 59, LabelRun(sim).label(13).pad(3).label(16).pad(2).label(29));
  labelLine(sim, 11, 61, LabelRun(sim).label(14).pad(6).label(14).pad(6).label(30));
  labelLine(sim, 13, 61, LabelRun(sim).label(15).pad(5).label(15).pad(5).label(31));
}

void drawDeparturePanel(Sim& sim) {
  labelLine(sim, 0, 3,
            LabelRun(sim).label(0).pad(4).label(5).pad(3).label(9).pad(3).pad(6).pad(3).label(20));
  drawLeverBlockLabels(sim);
  if (sim.dep.airborne == 1) return;
  labelLine(sim, 1, 13, LabelRun(sim).label(6).pad(6).label(10).pad(6));
  labelLine(sim, 1, 68, LabelRun(sim).label(28));
  labelLine(sim, 2, 1, LabelRun(sim).label(1).pad(4).label(2).pad(21).pad(3).pad(13).label(23));
  labelLine(sim, 3, 22,
            LabelRun(sim).label(11).pad(13).label(21).pad(2).label(24).pad(2).label(26));
  labelLine(sim, 4, 0, LabelRun(sim).label(3));
  labelLine(sim, 5, 39, LabelRun(sim).label(22).pad(6).label(25).pad(5).label(27));
  labelLine(sim, 6, 0, LabelRun(sim).label(4).pad(10).label(7).pad(3).label(12).pad(7));
  labelLine(sim, 7, 13, LabelRun(sim).label(8));
  const std::string tick(1, boxHorizontal);
  for (int r = 1; r <= 7; ++r) lineAt(sim, r, 12, tick);
  for (int r = 1; r <= 3; ++r) lineAt(sim, r, 21, tick);
}

void drawHorizon(Sim& sim) {
  const std::string rule(80, '_');
  const std::string blank(80, ' ');
  if (sim.dep.airborne != 1) {
    runAt(sim, toIndex(sim.dep.horizonRow), 0, rule);
    return;
  }
  runAt(sim, 9, 0, blank);
  int p = 9;
  for (int r = 10; r <= 22; ++r) {
    runAt(sim, p, 0, blank);
    runAt(sim, r, 0, rule);
    p = r;
  }
  runAt(sim, 23, toIndex(sim.dep.markerColPrev), " ");
}

void refreshDeparturePanel(Sim& sim) {
  FlightState& fs = sim.fs;
  DepartureState& dep = sim.dep;
  advanceClock(sim);
  printInstrumentFields(sim);
  drawScale(sim, 1, 7, 11, fs.thrustLever, false);
  drawScale(sim, 1, 3, 20, fs.pitchRow, true);
  printField(sim, 5, 20, "+###", fs.pitch);
  if (dep.leverBlockHidden != 1) {
    drawScale(sim, 11, 13, 59, fs.flapsRow, true);
    drawScale(sim, 11, 13, 67, fs.gearRow, true);
    drawScale(sim, 11, 13, 75, dep.brakeRow, true);
    line(sim, sim.proto.revOff);
  }
  if (dep.airborne != 1) {
    runAt(sim, 23, toIndex(dep.markerColPrev), " ");
    runAt(sim, 23, toIndex(dep.markerCol), "*");
    dep.markerColPrev = dep.markerCol;
  }
}

}  // namespace flightsim
