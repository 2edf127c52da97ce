#pragma once

#include <cmath>

#include "flight/Dynamics.h"
#include "flight/Winds.h"
#include "maths/Maths.h"

namespace flightsim::autopilot {

// The aircraft's performance as its pilot knows it: the airspeed each thrust
// lever, pitch and flap setting gives, and the climb that goes with it.
inline float airspeedFor(float lever, float pitch, bool flapsDown) {
  float a = 800 - 100 * lever - 2 * pitch;
  if (flapsDown) a = a / 3 + 20;
  return a;
}

inline float verticalSpeedFor(float pitch, float airspeed) {
  const float v = maths::sin(std::fabs(pitch) / degPerRad) * airspeed * climbFpmPerKnot;
  return pitch < 0 ? -v : v;
}

// Seconds of one flight pass.
inline constexpr float passSeconds = 3;

}  // namespace flightsim::autopilot
