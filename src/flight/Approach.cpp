#include "flight/Approach.h"

#include <cmath>

#include "flight/Winds.h"
#include "maths/Maths.h"
#include "state/Runway.h"

namespace flightsim {

namespace {

bool insideMarkerWindow(float along) {
  const bool outer = along > 34960 && along < 38000;
  const bool middle = along > 2534 && along < 5574;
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
  if (angles.localizer > 2.5f) fs.markerLamp = 0;

  float gs = std::floor((angles.glideSlope - glidePathDeg) * 4);
  if (gs > 3) gs = 3;
  if (gs < -3) gs = -3;
  fs.gsNeedle = gs;

  float loc = std::floor(angles.localizer * 4);
  if (loc > 7) loc = 7;
  if (loc < -7) loc = -7;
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
  float v = fs.reverseSpeedFps - fs.dt * 3.23636f;
  if (v <= 0) v = 0;
  fs.reverseSpeedFps = v;
  fs.airspeed = v * reverseKnotsPerFps;
}

}  // namespace flightsim
