/*
 * Prepares a departure and runs it. Start-up resets the state, reads the tables, shows the
 * briefing and draws the first panel and horizon; control then passes to the departure loop, whose
 * result is returned unchanged. The data is read in sequence, so the loads must keep their order.
 */
#include "departure/DepartureStart.h"

#include "console/PanelParts.h"
#include "console/Screen.h"
#include "departure/DepartureLoop.h"
#include "departure/DeparturePanel.h"
#include "departure/TakeoffRoll.h"
#include "protocol/Protocol.h"
#include "state/Levers.h"
#include "state/Phase.h"
#include "state/Runway.h"

namespace flightsim {
namespace {

void setDepartureStartValues(Sim& sim) {
  FlightState& fs = sim.fs;
  // Everything else starts at 0, as the reset left it.
  fs.fuelLbs = 200000;
  fs.heading = runwayHeadingDeg;
  fs.vhfFreq = 77;
  fs.thrustLever = thrustIdle;
  fs.pitchRow = pitchRowFor(fs.pitch);
  fs.gearRow = departureLeverDown;
  // The flaps start up although lift-off needs them lowered: without the flaps key the roll goes
  // on to the runway's end.
  fs.flapsRow = departureLeverUp;
  fs.clockStep = departureClockStep;

  DepartureState& dep = sim.dep;
  dep.markerCol = 40;
  // Equal to markerCol, so the first refresh erases the very cell it then draws.
  dep.markerColPrev = 40;
  dep.horizonRow = 9;
  // The upper row is the brake's set position; releasing it moves the lever down.
  dep.brakeRow = departureLeverUp;
}

}  // namespace

void showClearance(Sim& sim) {
  Console& out = sim.console;
  writeLineAt(out, 8, 17, "KORVAN 312     CLEARED AS FILED");
  writeLine(out, "         SURFACE WINDS VARIABLE, GUSTING TO 15.");
  writeLine(out, "         MINIMUM CEILING CONDITIONS ARE IN EFFECT.");
  writeLine(out, "         SKY CONDITIONS AT 20,000 SCATTERED.");
  writeLine(out, "                        AT 30,000 BROKEN.");
  writeLineEnd(out);
  writeLineEnd(out);
  writeLine(out, "UPON TAKEOFF, MAINTAIN HEADING 075 TO 3000, THEN PROCEED AS FILED.");
  writeLineEnd(out);
  writeLineEnd(out);
  writeLine(out, "        STANDBY FOR TAKEOFF CLEARANCE");
  pause(out, 7000);
  writeText(out, clearScreen);
  writeLineAt(out, 10, 17, "KORVAN 312");
  writeLineEnd(out);
  writeLineEnd(out);
  writeLine(out, "YOU ARE CLEARED FOR TAKEOFF AT 0800 HOURS");
  pause(out, 3000);
  writeText(out, clearScreen);
}

void departureStartUp(Sim& sim) {
  Console& out = sim.console;
  sim.resetState();
  sim.phase = Phase::departure;
  sim.data.rewind();
  writeText(out, clearScreen);
  // The flight's labels come first in the data: read past them.
  loadPanelLabels(sim.tables, sim.data, flightLabelCount);
  for (auto& v : sim.tables.stripeStartCol) v = sim.data.readNumber();
  for (auto& v : sim.tables.stripeWidth) v = sim.data.readNumber();
  // One entry for each screen row from 10 to 23. Entry 0 covers columns 29 to 51 and entry 13
  // columns 3 to 77, all centred on column 40, where the marker starts.
  for (int k = 0; k < 14; ++k) {
    sim.tables.edgeLeftCol[k] = static_cast<float>(29 - 2 * k);
    sim.tables.edgeSpan[k] = static_cast<float>(23 + 4 * k);
  }
  // Drawn once per departure: rollStep multiplies every random drift by this sign, so the heading
  // keeps drifting to the same side.
  sim.dep.driftSign = sim.random.randomLast() < 0.5f ? -1.0f : 1.0f;
  loadPanelLabels(sim.tables, sim.data, departureLabelCount);
  fillSpacePad(sim.tables);
  setDepartureStartValues(sim);
  showClearance(sim);
  // 28740 is 7 x 3600 + 59 x 60, or 07:59, one minute before the clearance time on the briefing
  // screen.
  sim.fs.clockSec = 28740;
  sim.fs.prevClockSec = sim.fs.clockSec;
  drawDeparturePanel(sim);
  drawHorizon(sim);
}

std::optional<Ending> departureStart(Sim& sim) {
  Console& out = sim.console;
  departureStartUp(sim);
  // A signal during the briefing ends the run before the first pass.
  if (const int status = out.interruption()) return Ending::interrupted(status);
  // Keys typed while the briefing was showing must not act on the runway.
  out.discardTypeAhead();
  return runDepartureLoop(sim);
}

}  // namespace flightsim
