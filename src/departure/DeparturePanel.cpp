#include "departure/DeparturePanel.h"

#include <string>

#include "console/Clock.h"
#include "console/PanelParts.h"
#include "console/Screen.h"
#include "protocol/Protocol.h"
#include "state/Levers.h"

namespace flightsim {
namespace {

void labelLine(Console& out, int row, int column, const LabelRun& l) {
  writeLineAt(out, row, column, l.str());
}

}  // namespace

void drawLeverBlockLabels(Sim& sim) {
  Console& out = sim.console;
  labelLine(out, departureLeverUp - 1, 59,
            LabelRun(sim.tables).label(13).pad(3).label(16).pad(2).label(29));
  labelLine(out, departureLeverUp, 61,
            LabelRun(sim.tables).label(14).pad(6).label(14).pad(6).label(30));
  labelLine(out, departureLeverDown, 61,
            LabelRun(sim.tables).label(15).pad(5).label(15).pad(5).label(31));
}

void drawDeparturePanel(Sim& sim) {
  Console& out = sim.console;
  labelLine(
      out, 0, 3,
      LabelRun(sim.tables).label(0).pad(4).label(5).pad(3).label(9).pad(3).pad(6).pad(3).label(20));
  drawLeverBlockLabels(sim);
  if (sim.dep.airborne == 1) return;
  labelLine(out, 1, 13, LabelRun(sim.tables).label(6).pad(6).label(10).pad(6));
  labelLine(out, 1, 68, LabelRun(sim.tables).label(28));
  labelLine(out, 2, 1,
            LabelRun(sim.tables).label(1).pad(4).label(2).pad(21).pad(3).pad(13).label(23));
  labelLine(out, 3, 22,
            LabelRun(sim.tables).label(11).pad(13).label(21).pad(2).label(24).pad(2).label(26));
  labelLine(out, 4, 0, LabelRun(sim.tables).label(3));
  labelLine(out, 5, 39, LabelRun(sim.tables).label(22).pad(6).label(25).pad(5).label(27));
  labelLine(out, 6, 0, LabelRun(sim.tables).label(4).pad(10).label(7).pad(3).label(12).pad(7));
  labelLine(out, 7, 13, LabelRun(sim.tables).label(8));
  drawScaleTicks(out);
}

void drawHorizon(Sim& sim) {
  Console& out = sim.console;
  const std::string rule(80, '_');
  const std::string blank(80, ' ');
  if (sim.dep.airborne != 1) {
    writeTextAt(out, toIndex(sim.dep.horizonRow), 0, rule);
    return;
  }
  writeTextAt(out, 9, 0, blank);
  int p = 9;
  for (int r = 10; r <= 22; ++r) {
    writeTextAt(out, p, 0, blank);
    writeTextAt(out, r, 0, rule);
    p = r;
  }
  writeTextAt(out, 23, toIndex(sim.dep.markerColPrev), " ");
}

void refreshDeparturePanel(Sim& sim) {
  Console& out = sim.console;
  FlightState& fs = sim.fs;
  DepartureState& dep = sim.dep;
  advanceClock(out, fs);
  printInstrumentFields(out, fs);
  drawScale(out, thrustMax, thrustReverse, 11, fs.thrustLever, false);
  drawScale(out, pitchRowUp, pitchRowDown, 20, fs.pitchRow, true);
  printField(out, 5, 20, "+###", fs.pitch);
  if (dep.leverBlockHidden != 1) {
    drawScale(out, departureLeverUp, departureLeverDown, 59, fs.flapsRow, true);
    drawScale(out, departureLeverUp, departureLeverDown, 67, fs.gearRow, true);
    drawScale(out, departureLeverUp, departureLeverDown, 75, dep.brakeRow, true);
    writeLine(out, revOff);
  }
  if (dep.airborne != 1) {
    writeTextAt(out, 23, toIndex(dep.markerColPrev), " ");
    writeTextAt(out, 23, toIndex(dep.markerCol), "*");
    dep.markerColPrev = dep.markerCol;
  }
}

}  // namespace flightsim
