/*
 * Sets up a fresh flight and hands it to the flight loop. The start-up resets the state, draws the
 * weather, fills the tables, sets the opening condition and paints the panel. The order matters:
 * the opening condition relies on the reset for its zeros, and the panel needs its labels loaded.
 */
#include "flight/FlightStart.h"

#include "console/PanelParts.h"
#include "console/Screen.h"
#include "flight/Approach.h"
#include "flight/ApproachView.h"
#include "flight/FlightLoop.h"
#include "flight/FlightPanel.h"
#include "flight/NavDatabase.h"
#include "protocol/Protocol.h"
#include "state/Levers.h"
#include "state/Phase.h"

namespace flightsim {
namespace {

// The crosswind is 5 to 10 knots on the negative side and 10 to 15 on the positive: 0.3 gives -8,
// 0.7 gives 12. Directions are drawn before speeds, so reordering the loops changes the weather a
// given random sequence yields.
void drawWeather(Sim& sim) {
  FlightState& fs = sim.fs;
  WindsAloft& w = sim.tables.winds;
  // The departure's last number decides the crosswind's side and size alike.
  const float r = sim.random.randomLast();
  const float sign = r < 0.5f ? -1.0f : 1.0f;
  fs.crossWind = sign * (10 * r + 5);
  for (int band = 0; band <= 7; ++band) w.windDir[band] = sim.random.randomNext() * 359;
  float base = 0;
  for (int band = 8; band <= 10; ++band) {
    w.windDir[band] = sim.random.randomNext() * 25 + base;
    base = base + 25;
  }
  // Each band's range starts where the one below ends: band 1 gets 0 to 25, band 10 gets 225 to
  // 250.
  base = 0;
  for (int band = 1; band <= 10; ++band) {
    w.windSpeed[band] = sim.random.randomNext() * 25 + base;
    base = base + 25;
  }
}

// Everything else starts at 0 (or empty), as the reset left it.
void setInitialFlightCondition(Sim& sim) {
  FlightState& fs = sim.fs;
  fs.fuelLbs = 195480;
  fs.fuelPct = 63;
  fs.heading = 75;
  fs.airspeed = 380;
  // This agrees with climbRate for 380 knots at a pitch of 10.
  fs.vertSpeed = 6704;
  fs.altitude = 1900;
  fs.vhfFreq = 77;
  fs.thrustLever = thrustClimb;
  fs.pitch = 10;
  fs.pitchRow = pitchRowFor(fs.pitch);
  fs.flapsRow = flightLeverUp;
  fs.gearRow = flightLeverUp;
  // The first dead-reckoning pass moves the aircraft by these values, so they cannot stay at 0.
  fs.prevAirspeed = 380;
  fs.prevPitch = 10;
  fs.prevHeading = 75;
  fs.prevAltitude = 1900;
  fs.rudderCol = 40;
  // The start position in degrees and minutes, shown until deadReckon first sets the readout:
  // 0.8667 of a degree is 52 minutes.
  fs.omegaLatDeg = 39;
  fs.omegaLatMin = 52;
  fs.omegaLongDeg = 75;
  fs.omegaLongMin = 15;
  fs.latitude = flightStartLat;
  fs.longitude = flightStartLong;
  fs.legStartLat = fs.latitude;
  fs.drLat = fs.latitude;
  fs.legStartLong = fs.longitude;
  fs.drLong = fs.longitude;
  fs.vorFlag = "OUT ";
  fs.dmeDist = 999.9f;
  fs.rwyAlong = approachStartAlongFt;
  fs.clockStep = flightClockStep;
  // In seconds, 8 hours and 2 minutes.
  fs.clockSec = 28920;
  fs.prevClockSec = fs.clockSec;
  fs.legStartTime = fs.clockSec;
}

}  // namespace

void flightStartUp(Sim& sim) {
  Console& out = sim.console;
  sim.resetState();
  sim.phase = Phase::flight;
  sim.data.rewind();
  writeText(out, clearScreen);
  sim.fs.planeCol = runwayCentreCol;
  drawWeather(sim);
  fillRunwayPic(sim.tables);
  fillNavStations(sim.tables);
  loadPanelLabels(sim.tables, sim.data, flightLabelCount);
  fillSpacePad(sim.tables);
  setInitialFlightCondition(sim);
  drawFlightPanel(sim);
}

Ending startFlight(Sim& sim) {
  Console& out = sim.console;
  flightStartUp(sim);
  // Spare climb-out keys ("S" above all) must not move the flight's levers.
  out.discardTypeAhead();
  return runFlightLoop(sim);
}

}  // namespace flightsim
