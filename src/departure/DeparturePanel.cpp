/*
 * Draws the departure instrument panel in two layers. The fixed labels go up once at start-up, and
 * each pass then writes the moving values over them: the clock, the fields, the lever scales and
 * the aircraft marker. The flags in DepartureState choose what is drawn: leverBlockHidden holds
 * back the three lever scales while the runway view uses their space, and airborne switches from
 * the runway picture to the sky.
 */
#include "departure/DeparturePanel.h"

#include <string>

#include "console/Clock.h"
#include "console/PanelParts.h"
#include "console/Screen.h"
#include "protocol/Protocol.h"
#include "state/Levers.h"

namespace flightsim {
namespace {

using L = PanelLabel;

void labelLine(Console& out, int row, int column, const LabelRun& l) {
  writeLineAt(out, row, column, l.str());
}

}  // namespace

// Kept apart from the rest of the panel because drawRunwayView blanks these rows from segment 4
// on, and the first climb-out pass has to put the labels back.
void drawLeverBlockLabels(Sim& sim) {
  Console& out = sim.console;
  labelLine(out, departureLeverUp - 1, 59,
            LabelRun(sim.tables).label(L::flaps).pad(3).label(L::wheels).pad(2).label(L::brake));
  labelLine(out, departureLeverUp, 61,
            LabelRun(sim.tables).label(L::up).pad(6).label(L::up).pad(6).label(L::set));
  labelLine(out, departureLeverDown, 61,
            LabelRun(sim.tables).label(L::dwn).pad(5).label(L::dwn).pad(5).label(L::rel));
}

void drawDeparturePanel(Sim& sim) {
  Console& out = sim.console;
  labelLine(out, 0, 3,
            LabelRun(sim.tables)
                .label(L::fuel)
                .pad(4)
                .label(L::thrust)
                .pad(3)
                .label(L::pitch)
                .pad(3)
                .pad(6)
                .pad(3)
                .label(L::compass));
  drawLeverBlockLabels(sim);
  if (sim.dep.airborne == 1) return;
  labelLine(out, 1, 13, LabelRun(sim.tables).label(L::max).pad(6).label(L::plus).pad(6));
  labelLine(out, 1, 68, LabelRun(sim.tables).label(L::clock));
  labelLine(out, 2, 1,
            LabelRun(sim.tables)
                .label(L::lbs)
                .pad(4)
                .label(L::percent)
                .pad(21)
                .pad(3)
                .pad(13)
                .label(L::vert));
  labelLine(out, 3, 22,
            LabelRun(sim.tables)
                .label(L::minus)
                .pad(13)
                .label(L::airspeed)
                .pad(2)
                .label(L::speed)
                .pad(2)
                .label(L::altitude));
  labelLine(out, 4, 0, LabelRun(sim.tables).label(L::vhf));
  labelLine(out, 5, 39,
            LabelRun(sim.tables).label(L::kts).pad(6).label(L::fpm).pad(5).label(L::feet));
  labelLine(out, 6, 0,
            LabelRun(sim.tables).label(L::mhz).pad(10).label(L::idle).pad(3).label(L::deg).pad(7));
  labelLine(out, 7, 13, LabelRun(sim.tables).label(L::rev));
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
  // Row 9 held the horizon since start-up. Each turn blanks the line at p before drawing the next
  // at r, so a single line moves down and stays on row 22.
  writeTextAt(out, 9, 0, blank);
  int p = 9;
  for (int r = 10; r <= 22; ++r) {
    writeTextAt(out, p, 0, blank);
    writeTextAt(out, r, 0, rule);
    p = r;
  }
  // The refresh draws no marker once airborne, so the last one is removed here. It stands at
  // markerColPrev: the roll step of this pass may already have moved markerCol.
  writeTextAt(out, 23, toIndex(sim.dep.markerColPrev), " ");
}

// Runs before the key and the step of its pass, so apart from the clock it shows the state the
// previous pass left.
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
    // Erase first: with an unchanged column, the other order would wipe the new marker.
    writeTextAt(out, 23, toIndex(dep.markerColPrev), " ");
    writeTextAt(out, 23, toIndex(dep.markerCol), "*");
    dep.markerColPrev = dep.markerCol;
  }
}

}  // namespace flightsim
