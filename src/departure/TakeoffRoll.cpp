#include "departure/TakeoffRoll.h"

#include <cmath>

#include "console/Clock.h"
#include "departure/RunwayView.h"
#include "departure/TakeoffEnd.h"
#include "maths/Maths.h"
#include "state/Runway.h"

namespace flightsim {

void burnDepartureFuel(FlightState& fs) {
  fs.fuelLbs = fs.fuelLbs - fs.dt * 40;
  if (fs.fuelLbs < 0) fs.fuelLbs = 0;  // never below empty
  fs.fuelPct = fs.fuelLbs / fuelLbsPerPercent;
}

void updateVertSpeed(FlightState& fs) {
  fs.vertSpeed =
      maths::sin(std::fabs(fs.pitch * departureRadPerDeg)) * fs.airspeed * departureClimbFpmPerKnot;
}

void updateAltitude(FlightState& fs) {
  fs.altitude = fs.dt * fs.vertSpeed / 60 + fs.altitude;
  if (fs.altitude < 0) fs.altitude = 0;
}

void rollStep(FlightState& fs, DepartureState& dep, RandomSource& random) {
  const float v = dep.rollAccel * fs.dt + dep.rollSpeed;
  const float m = (v + dep.rollSpeed) * 0.5f;
  dep.rollSpeed = v;
  const float s = m * fs.dt;
  if (dep.lastDriftSec + 18 <= fs.clockSec) {
    dep.lastDriftSec = fs.clockSec;
    fs.heading = fs.heading + random.randomNext() * dep.driftSign;
  }
  const float d = fs.heading * departureRadPerDeg - runwayHeadingRad;
  const float a = maths::cos(std::fabs(d)) * s;
  float c = maths::sin(std::fabs(d)) * s;
  if (d < 0) c = -c;
  dep.rollDistFt = dep.rollDistFt + a;
  dep.lateralFt = dep.lateralFt + c;
  fs.airspeed = v * departureKnotsPerFps;
  dep.markerCol = std::floor(dep.lateralFt * 7 / 20) + 40;
  if (dep.markerCol > 79) dep.markerCol = 79;
  if (dep.markerCol < 0) dep.markerCol = 0;
  // 2500 still belongs to the lower segment; the segment never goes back.
  dep.segmentPosFt = std::floor(dep.rollDistFt - 2500 * dep.runwaySegment + 2500);
  while (dep.segmentPosFt > 2500) {
    dep.runwaySegment = dep.runwaySegment + 1;
    dep.segmentPosFt = std::floor(dep.rollDistFt - 2500 * dep.runwaySegment + 2500);
  }
}

DepartureStep departureStep(FlightState& fs, DepartureState& dep, const Tables& tables,
                            RandomSource& random) {
  using Next = DepartureStep::Next;
  measureDt(fs);
  if (dep.airborne == 1) return checkTrimSequence(fs, dep);
  if (dep.brakesReleased != 1) {
    burnDepartureFuel(fs);
    return {Next::shortPass};
  }
  if (dep.rollStarted != 1) {
    dep.rollStarted = 1;
    dep.lateralFt = 0;
    dep.rollDistFt = 0;
    dep.lastDriftSec = fs.clockSec;
    dep.rollSpeed = 0;
    dep.runwaySegment = 1;
    dep.prevStripeRow = 23;
    dep.prevStripeCol = 5;
    dep.prevStripeLen = 71;
  }
  dep.rollAccel = (118 - 18 * fs.thrustLever) * 0.04028f;
  rollStep(fs, dep, random);
  if (fs.altitude <= 0) {
    if (dep.rollDistFt > runwayLengthFt || std::fabs(dep.lateralFt) > runwayHalfWidthFt) {
      dep.takeoffFailure = 2;
      return {Next::takeoffFailure};
    }
    if (fs.pitch > 0) {
      if (fs.airspeed < 150 || fs.pitch > 10) {
        dep.takeoffFailure = 1;
        return {Next::takeoffFailure};
      }
      if (dep.flapsLowered != 0) {
        fs.altitude = 25;
        burnDepartureFuel(fs);
        updateVertSpeed(fs);
        updateRunwayGeometry(dep, tables);
        return {Next::fullPass};
      }
    }
    burnDepartureFuel(fs);
    updateRunwayGeometry(dep, tables);
    return {Next::fullPass};
  }
  // The pass after the lift-off pass: the runway view gives way to the sky.
  dep.airborne = 1;
  burnDepartureFuel(fs);
  updateVertSpeed(fs);
  updateAltitude(fs);
  dep.horizonRow = 20;
  return {Next::shortPass, true};
}

}  // namespace flightsim
