#include "flight/DeadReckon.h"

#include <cmath>

#include "flight/Rhumb.h"
#include "flight/Winds.h"

namespace flightsim {

namespace {

// The interval just flown uses the state recorded at the end of the
// previous pass, not this pass's controls.
void previousGroundVector(FlightState& fs, const WindsAloft& winds) {
  groundVector(fs, winds, fs.prevHeading, fs.prevAirspeed, fs.prevPitch, fs.prevAltitude);
}

void setPosition(FlightState& fs, Position p) {
  fs.drLat = p.lat;
  fs.drLong = p.lon;
  fs.latitude = p.lat;
  fs.longitude = p.lon;
}

void stepForward(FlightState& fs, const WindsAloft& winds) {
  previousGroundVector(fs, winds);
  const float distance = fs.groundSpeed * fs.dt / 3600.0f;
  const Position p = rhumbStep(fs.drLat, fs.drLong, fs.groundTrack, distance);
  setPosition(fs, p);
  if (!fs.is(Flag::steadyLeg)) {
    fs.legStartLat = p.lat;
    fs.legStartLong = p.lon;
  }
}

// Flies the whole steady leg again from its start in one step, so that a
// long leg does not gather the rounding of many small steps.
void reflyLeg(FlightState& fs, const WindsAloft& winds) {
  previousGroundVector(fs, winds);
  const float distance = (fs.clockSec - fs.legStartTime) * fs.groundSpeed / 3600.0f;
  const Position p = rhumbStep(fs.legStartLat, fs.legStartLong, fs.groundTrack, distance);
  fs.flag(Flag::steadyLeg) = 0;
  fs.legStartTime = fs.clockSec;
  fs.legStartLat = p.lat;
  fs.legStartLong = p.lon;
  setPosition(fs, p);
}

void omegaReadout(FlightState& fs) {
  fs.omegaLatDeg = std::floor(fs.latitude);
  fs.omegaLatMin = (fs.latitude - fs.omegaLatDeg) * 60.0f;
  fs.omegaLongDeg = std::floor(fs.longitude);
  fs.omegaLongMin = (fs.longitude - fs.omegaLongDeg) * 60.0f;
}

}  // namespace

void deadReckon(FlightState& fs, const WindsAloft& winds) {
  const bool steady = fs.airspeed == fs.prevAirspeed && fs.pitch == fs.prevPitch &&
                      fs.heading == fs.prevHeading && fs.altitude == fs.prevAltitude;
  if (steady) {
    fs.flag(Flag::steadyLeg) = 1;
    if (fs.legStartTime + 60.0f <= fs.clockSec) {
      reflyLeg(fs, winds);
    } else {
      stepForward(fs, winds);
    }
  } else {
    fs.legStartTime = fs.clockSec;
    fs.flag(Flag::steadyLeg) = 0;
    stepForward(fs, winds);
  }
  omegaReadout(fs);
  fs.prevAirspeed = fs.airspeed;
  fs.prevPitch = fs.pitch;
  fs.prevHeading = fs.heading;
  fs.prevAltitude = fs.altitude;
}

}  // namespace flightsim
