/*
 * Settles each approach pass. At or below zero altitude the first pass stores the touchdown point
 * and grades it, and later ones watch the roll-out. Above that, a missed approach ends the flight;
 * otherwise the pitch holds or drops the flare. An ending goes through end, which sets the outcome
 * and returns true.
 */
#include "flight/Touchdown.h"

#include <cmath>

#include "state/Levers.h"
#include "state/Runway.h"

namespace flightsim {

namespace {

bool end(FlightState& fs, int code) {
  fs.outcome = static_cast<float>(code);
  return true;
}

void holdFlare(FlightState& fs) {
  // Only the pass that begins a flare records its altitude, which gradeContact judges later: a
  // flare begun at 90 ft earns 5.
  if (fs.flag(Flag::flareStarted) == 0) {
    fs.flareAltitude = fs.altitude;
    fs.flag(Flag::flareStarted) = 1;
  }
  if (fs.thrustLever == thrustIdle) {
    fs.pitch = 1;
    fs.pitchRow = pitchRowFor(fs.pitch);
    fs.vertSpeed = -300;
  } else if (fs.pitch < 2) {
    fs.vertSpeed = -1800;
  } else {
    fs.pitch = 2;
    fs.pitchRow = pitchRowFor(fs.pitch);
    fs.vertSpeed = -1800;
  }
}

}  // namespace

int gradeContact(const FlightState& fs) {
  if (fs.pitch > 1) return 2;
  if (fs.pitch < 0) return 3;
  if (fs.flag(Flag::flareStarted) == 0) return 8;
  if (fs.flareAltitude > 100) return 4;
  if (fs.flareAltitude > 80) return 5;
  if (fs.gearRow == flightLeverUp) return 6;
  // Along falls toward the far end, so 0 down to minus the runway length is on the runway.
  if (fs.touchdownAlong > 0) return 7;
  if (fs.touchdownAlong < -runwayLengthFt) return 7;
  if (std::fabs(fs.touchdownCross) > runwayHalfWidthFt) return 7;
  return -1;
}

bool checkApproachEnd(FlightState& fs) {
  if (fs.altitude <= 0) {
    if (fs.is(Flag::onGround)) {
      if (fs.rwyAlong < farEndAlongFt || std::fabs(fs.rwyCross) > runwayHalfWidthFt)
        return end(fs, 9);
      if (fs.airspeed <= 0) return end(fs, 0);
      return false;
    }
    // The next pass then takes the roll-out branch, so the contact is graded once.
    fs.flag(Flag::onGround) = 1;
    fs.touchdownCross = fs.rwyCross;
    fs.touchdownAlong = fs.rwyAlong - thresholdAlongFt;
    const int code = gradeContact(fs);
    return code >= 0 ? end(fs, code) : false;
  }
  if (fs.is(Flag::missedApproach)) return end(fs, fs.altitude < 20 ? 9 : 10);
  if (fs.pitch <= 0) {
    // A level nose keeps a flare already begun.
    if (fs.pitch < 0) fs.flag(Flag::flareStarted) = 0;
    return false;
  }
  holdFlare(fs);
  return false;
}

}  // namespace flightsim
