#include "flight/Approach.h"

#include <cmath>

#include "flight/Winds.h"
#include "maths/Maths.h"
#include "state/Runway.h"

namespace flightsim {

namespace {

// Where the marker lamp lights, feet before the glide-path origin, both
// limits outside: the outer marker's window is centred on 36,480 feet, where
// the approach starts, about six nautical miles out; the middle marker's on
// 4,054 feet, about 3,300 before the threshold. Each is 3,040 feet long.
constexpr float outerMarkerFromFt = 34960;
constexpr float outerMarkerToFt = 38000;
constexpr float middleMarkerFromFt = 2534;
constexpr float middleMarkerToFt = 5574;

// The marker beacon's beam is this many degrees either side of the centre
// line.
constexpr float markerBeamHalfDeg = 2.5f;

// The ILS needles move one step per quarter of a degree off the glide path
// or the centre line, up to their scales' ends.
constexpr float needleStepsPerDeg = 4;
constexpr float gsNeedleMaxSteps = 3;
constexpr float locNeedleMaxSteps = 7;

// Reverse thrust slows the roll by 3.23636 ft/s every second, about 1.91
// knots a second.
constexpr float reverseDecelFps2 = 3.23636f;

bool insideMarkerWindow(float along) {
  const bool outer = along > outerMarkerFromFt && along < outerMarkerToFt;
  const bool middle = along > middleMarkerFromFt && along < middleMarkerToFt;
  return outer || middle;
}

// The unsigned angle between the heading and the final course, and whether
// the heading points right of it.
struct RelativeHeading {
  float angle = 0;
  bool right = true;
};

RelativeHeading relativeHeading(float heading, float finalCourse) {
  float h = heading;
  if (h > 180) h = h - 360;
  const float raw = (360 - finalCourse) + h;
  RelativeHeading rel;
  if (raw < 180) {
    rel.angle = raw;
    rel.right = true;
  } else {
    rel.angle = 360 - raw;
    rel.right = false;
  }
  if (rel.angle < 0) {
    rel.angle = -rel.angle;
    rel.right = !rel.right;
  }
  return rel;
}

}  // namespace

IlsAngles ilsAngles(float altitude, float along, float cross) {
  IlsAngles a;
  if (along == 0) {
    // Right over the glide-path origin both divisions are by zero. Take the
    // limit from the approach side, as if along were a tiny positive
    // distance: straight above (or below) the origin, and on the centre line
    // only when the aircraft is on it.
    a.glideSlope = altitude > 0 ? 90.0f : (altitude < 0 ? -90.0f : 0.0f);
    a.localizer = cross == 0 ? 0.0f : 90.0f;
    return a;
  }
  a.glideSlope = maths::atan(altitude / along) * degPerRad;
  a.localizer = maths::atan(std::fabs(cross) / std::fabs(along)) * degPerRad;
  return a;
}

ApproachStep approachStep(FlightState& fs) {
  const ApproachStep step{!(fs.rwyAlong <= thresholdAlongFt)};
  fs.markerLamp = 1;

  float drift = fs.crossWind * fs.dt * approachFpsPerKnot;
  if (fs.is(Flag::onGround)) {
    // On the runway the aircraft is held on its course and the wind no
    // longer moves it.
    drift = 0;
    fs.heading = fs.finalCourse;
    fs.rudder = 0;
  }

  const RelativeHeading rel = relativeHeading(fs.heading, fs.finalCourse);
  const float stepFeet = fs.airspeed * fs.dt * approachFpsPerKnot;
  const float alongStep = maths::cos(rel.angle / degPerRad) * stepFeet;
  float crossStep = maths::sin(rel.angle / degPerRad) * stepFeet;
  if (!rel.right) crossStep = -crossStep;
  const float newAlong = fs.rwyAlong - alongStep;
  const float newCross = fs.rwyCross + crossStep + drift;

  const IlsAngles angles = ilsAngles(fs.altitude, newAlong, newCross);
  if (angles.localizer > markerBeamHalfDeg) fs.markerLamp = 0;

  float gs = std::floor((angles.glideSlope - glidePathDeg) * needleStepsPerDeg);
  if (gs > gsNeedleMaxSteps) gs = gsNeedleMaxSteps;
  if (gs < -gsNeedleMaxSteps) gs = -gsNeedleMaxSteps;
  fs.gsNeedle = gs;

  float loc = std::floor(angles.localizer * needleStepsPerDeg);
  if (loc > locNeedleMaxSteps) loc = locNeedleMaxSteps;
  if (loc < -locNeedleMaxSteps) loc = -locNeedleMaxSteps;
  if (newCross >= 0) loc = -loc;
  fs.locNeedle = loc;

  if (fs.markerLamp == 1 && !insideMarkerWindow(newAlong)) fs.markerLamp = 0;

  fs.rwyAlong = newAlong;
  fs.rwyCross = newCross;
  return step;
}

void reverseThrust(FlightState& fs) {
  if (fs.flag(Flag::reverseLatched) != 1) {
    fs.reverseSpeedFps = fs.airspeed * reverseFpsPerKnot;
    fs.flag(Flag::reverseLatched) = 1;
  }
  float v = fs.reverseSpeedFps - fs.dt * reverseDecelFps2;
  if (v <= 0) v = 0;
  fs.reverseSpeedFps = v;
  fs.airspeed = v * reverseKnotsPerFps;
}

}  // namespace flightsim
