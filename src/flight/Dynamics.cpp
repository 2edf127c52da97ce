/*
 * Advances fuel, heading, airspeed, climb and altitude by one pass, all kept in FlightState. The
 * steps feed one another: lever, pitch and flaps set the airspeed, which sets the climb rate,
 * which moves the altitude. Fuel and altitude scale with dt, while a turn is a fixed number of
 * degrees a pass.
 */
#include "flight/Dynamics.h"

#include <cmath>

#include "flight/Winds.h"
#include "maths/Maths.h"
#include "state/Levers.h"

namespace flightsim {

void burnFuel(FlightState& fs) {
  // A higher lever setting burns less: at 4 the flow is 10 pounds a second.
  fs.fuelLbs = fs.fuelLbs - (14.0f - fs.thrustLever) * fs.dt;
  if (fs.fuelLbs < 0.0f) fs.fuelLbs = 0.0f;
  fs.fuelPct = fs.fuelLbs / fuelLbsPerPercent;
}

namespace {

// One correction is enough, since a pass turns at most 30 degrees.
void wrapHeading(FlightState& fs) {
  if (fs.heading >= 360.0f) {
    fs.heading = fs.heading - 360.0f;
  } else if (fs.heading < 0.0f) {
    fs.heading = fs.heading + 360.0f;
  }
}

// Heading change per pass for the size of the rudder setting (1 to 4).
float turnRate(float rudderSize) {
  if (rudderSize <= 1.0f) return 1.0f;
  if (rudderSize <= 2.0f) return 10.0f;
  if (rudderSize <= 3.0f) return 20.0f;
  return 30.0f;
}

}  // namespace

void turnByRudder(FlightState& fs) {
  if (fs.is(Flag::approachMode) && !fs.is(Flag::missedApproach)) {
    // On final the rudder only nudges the heading a degree and recentres.
    if (fs.rudder == 0.0f) return;
    fs.heading = fs.heading + (fs.rudder < 0.0f ? -1.0f : 1.0f);
    fs.rudder = 0.0f;
    wrapHeading(fs);
    return;
  }
  if (fs.rudder == 0.0f) {
    fs.turnStep = 0.0f;
    return;
  }
  fs.turnStep = std::copysign(turnRate(std::fabs(fs.rudder)), fs.rudder);
  fs.heading = fs.heading + fs.turnStep;
  wrapHeading(fs);
}

void rudderNeedle(FlightState& fs) {
  fs.rudderCol = fs.rudder + fs.rudder + 40.0f;
}

// The old airspeed plays no part: lever 4 and pitch 10 give 800 - 400 - 20 = 380 knots, or about
// 147 with the flaps down.
void thrustAirspeed(FlightState& fs) {
  fs.airspeed = 800.0f - 100.0f * fs.thrustLever;
  fs.airspeed = fs.airspeed - 2.0f * fs.pitch;
  if (fs.flapsRow != flightLeverUp) fs.airspeed = fs.airspeed / 3.0f + 20.0f;
}

void climbRate(FlightState& fs) {
  if (fs.is(Flag::onGround)) {
    fs.vertSpeed = 0.0f;
    return;
  }
  // During the flare the touchdown checks own the vertical speed.
  if (fs.is(Flag::flareStarted)) return;
  // Ten degrees at 380 knots give about 6,704 feet a minute.
  fs.vertSpeed = maths::sin(std::fabs(fs.pitch) / degPerRad) * fs.airspeed * climbFpmPerKnot;
  if (fs.pitch < 0.0f) fs.vertSpeed = -fs.vertSpeed;
}

void integrateAltitude(FlightState& fs) {
  if (fs.is(Flag::onGround)) return;
  fs.altitude = (fs.dt * fs.vertSpeed) / 60.0f + fs.altitude;
  if (fs.altitude < 0.0f) {
    fs.altitude = 0.0f;
  } else if (fs.altitude > 45000.0f) {
    fs.altitude = 45000.0f;
  }
}

}  // namespace flightsim
