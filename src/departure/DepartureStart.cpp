#include "departure/DepartureStart.h"

#include "console/PanelParts.h"
#include "console/Screen.h"
#include "departure/DepartureLoop.h"
#include "departure/DeparturePanel.h"

namespace flightsim {
namespace {

void setDepartureStartValues(Sim& sim) {
  FlightState& fs = sim.fs;
  fs.fuelLbs = 200000;
  fs.fuelPct = 0;
  fs.heading = 75;
  fs.airspeed = 0;
  fs.vertSpeed = 0;
  fs.altitude = 0;
  fs.pitch = 0;
  fs.vhfFreq = 77;
  fs.thrustLever = 6;
  fs.pitchRow = 2;
  fs.gearRow = 13;
  fs.flapsRow = 11;

  DepartureState& dep = sim.dep;
  dep.markerCol = 40;
  dep.markerColPrev = 40;
  dep.horizonRow = 9;
  dep.brakeRow = 11;
}

}  // namespace

void showClearance(Sim& sim) {
  lineAt(sim, 8, 17, "KORVAN 312     CLEARED AS FILED");
  line(sim, "         SURFACE WINDS VARIABLE, GUSTING TO 15.");
  line(sim, "         MINIMUM CEILING CONDITIONS ARE IN EFFECT.");
  line(sim, "         SKY CONDITIONS AT 20,000 SCATTERED.");
  line(sim, "                        AT 30,000 BROKEN.");
  newLine(sim);
  newLine(sim);
  line(sim, "UPON TAKEOFF, MAINTAIN HEADING 075 TO 3000, THEN PROCEED AS FILED.");
  newLine(sim);
  newLine(sim);
  line(sim, "        STANDBY FOR TAKEOFF CLEARANCE");
  pause(sim, 7000);
  run(sim, sim.proto.clearScreen);
  lineAt(sim, 10, 17, "KORVAN 312");
  newLine(sim);
  newLine(sim);
  line(sim, "YOU ARE CLEARED FOR TAKEOFF AT 0800 HOURS");
  pause(sim, 3000);
  run(sim, sim.proto.clearScreen);
}

void departureStartUp(Sim& sim) {
  sim.resetState();
  sim.data.rewind();
  initConsole(sim);
  run(sim, sim.proto.clearScreen);
  loadPanelLabels(sim, 29);
  for (auto& v : sim.tables.stripeStartCol) v = sim.data.readNumber();
  for (auto& v : sim.tables.stripeWidth) v = sim.data.readNumber();
  for (int k = 0; k < 14; ++k) {
    sim.tables.edgeLeftCol[k] = static_cast<float>(29 - 2 * k);
    sim.tables.edgeSpan[k] = static_cast<float>(23 + 4 * k);
  }
  sim.dep.markerColPrev = 40;
  sim.dep.driftSign = sim.random.randomLast() < 0.5f ? -1.0f : 1.0f;
  loadPanelLabels(sim, 32);
  fillSpacePad(sim);
  sim.dep.brakesReleased = 0;
  sim.dep.flapsLowered = 0;
  sim.dep.rollStarted = 0;
  sim.dep.leverBlockHidden = 0;
  sim.dep.climbOut = 0;
  sim.dep.airborne = 0;
  setDepartureStartValues(sim);
  showClearance(sim);
  sim.fs.clockSec = 28740;
  sim.fs.prevClockSec = sim.fs.clockSec;
  drawDeparturePanel(sim);
  drawHorizon(sim);
}

std::optional<Ending> departureStart(Sim& sim) {
  departureStartUp(sim);
  // A signal during the briefing ends the run before the first pass.
  if (const int status = sim.console.interruption()) return Ending::interrupted(status);
  // Keys typed while the briefing was showing must not act on the runway.
  sim.console.discardTypeAhead();
  return runDepartureLoop(sim);
}

}  // namespace flightsim
