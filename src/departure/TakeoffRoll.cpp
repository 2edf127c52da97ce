#include "departure/TakeoffRoll.h"

#include <cmath>

#include "console/Clock.h"
#include "departure/RunwayView.h"
#include "departure/TakeoffEnd.h"
#include "maths/Maths.h"
#include "state/Runway.h"

namespace flightsim {
namespace {

// The engines burn 40 pounds a second on the runway and in the climb-out.
constexpr float departureBurnLbsPerSec = 40;

// The heading drifts at most once in this many simulated seconds.
constexpr float driftIntervalSec = 18;

// The roll's acceleration follows the thrust lever's row in a straight line:
// 118 - 18 x row units, 10 at IDLE (row 6) and 100 at MAX (row 1), each unit
// 0.04028 ft/s2, so 0.4028 ft/s2 at idle and 4.028 at full thrust.
constexpr float thrustUnitsAtRowZero = 118;
constexpr float thrustUnitsPerRow = 18;
constexpr float rollAccelPerThrustUnit = 0.04028f;

// The aircraft marker on row 23 moves 7 columns for every 20 feet off the
// centre line, from its place at the screen's middle column, within the
// screen's 80 columns.
constexpr float markerColsPerSpan = 7;
constexpr float markerSpanFt = 20;
constexpr float markerCentreCol = 40;
constexpr float lastCol = 79;

// The runway view animates in segments of this many feet of roll.
constexpr float runwaySegmentFt = 2500;

// A rotation below this speed, or above this pitch, strikes the tail.
constexpr float rotateMinKnots = 150;
constexpr float rotateMaxPitchDeg = 10;
// The wheels leave the runway at this height, feet.
constexpr float liftOffAltitudeFt = 25;

// The "previous stripe" of the first roll pass, which erases it before it
// draws its own: with no stripe drawn yet, the erase falls on row 23,
// columns 5 to 75, under the runway view, where the panel's refresh redraws
// the aircraft marker right after.
constexpr float firstEraseRow = 23;
constexpr float firstEraseCol = 5;
constexpr float firstEraseLen = 71;

// horizonRow once airborne. The sweep runs the line down to row 22 and reads
// no row, so this only records that the view has become the sky.
constexpr float sweepHorizonRow = 20;

}  // namespace

void burnDepartureFuel(FlightState& fs) {
  fs.fuelLbs = fs.fuelLbs - fs.dt * departureBurnLbsPerSec;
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
  if (dep.lastDriftSec + driftIntervalSec <= fs.clockSec) {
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
  dep.markerCol = std::floor(dep.lateralFt * markerColsPerSpan / markerSpanFt) + markerCentreCol;
  if (dep.markerCol > lastCol) dep.markerCol = lastCol;
  if (dep.markerCol < 0) dep.markerCol = 0;
  // A segment's whole length still belongs to it; the segment never goes
  // back.
  dep.segmentPosFt =
      std::floor(dep.rollDistFt - runwaySegmentFt * dep.runwaySegment + runwaySegmentFt);
  while (dep.segmentPosFt > runwaySegmentFt) {
    dep.runwaySegment = dep.runwaySegment + 1;
    dep.segmentPosFt =
        std::floor(dep.rollDistFt - runwaySegmentFt * dep.runwaySegment + runwaySegmentFt);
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
    dep.prevStripeRow = firstEraseRow;
    dep.prevStripeCol = firstEraseCol;
    dep.prevStripeLen = firstEraseLen;
  }
  dep.rollAccel =
      (thrustUnitsAtRowZero - thrustUnitsPerRow * fs.thrustLever) * rollAccelPerThrustUnit;
  rollStep(fs, dep, random);
  if (fs.altitude <= 0) {
    if (dep.rollDistFt > runwayLengthFt || std::fabs(dep.lateralFt) > runwayHalfWidthFt) {
      dep.takeoffFailure = takeoffFailureOffRunway;
      return {Next::takeoffFailure};
    }
    if (fs.pitch > 0) {
      if (fs.airspeed < rotateMinKnots || fs.pitch > rotateMaxPitchDeg) {
        dep.takeoffFailure = takeoffFailureTailStrike;
        return {Next::takeoffFailure};
      }
      if (dep.flapsLowered != 0) {
        fs.altitude = liftOffAltitudeFt;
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
  dep.horizonRow = sweepHorizonRow;
  return {Next::shortPass, true};
}

}  // namespace flightsim
