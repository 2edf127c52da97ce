#include "autopilot/IlsTracker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "autopilot/AircraftModel.h"
#include "autopilot/Navigation.h"
#include "maths/Maths.h"

namespace flightsim::autopilot {
namespace {

constexpr float columnsPerFoot = 0.05988024f;
constexpr float infinite = std::numeric_limits<float>::infinity();
// Slack for the rounding of the angles where the needles step.
constexpr float angleSlack = 0.002f;
constexpr float feetSlack = 0.1f;
// The cross-pointer stops moving once the aircraft is this close to the
// glide-path origin; with some margin its needles are trusted only before.
constexpr float needlesFrozenAlong = 750;
constexpr float needleMargin = 30;

float tanDeg(float degrees) {
  return maths::tan(degrees / degPerRad);
}

struct Interval {
  float lo;
  float hi;
};

// |cross| from the localizer needle's column: one column per quarter degree,
// left of centre when right of the centre line.
Interval localizerCross(int needle, float alongLo, float alongHi) {
  const int m = std::abs(needle);
  if (m == 0) {
    const float hi = alongHi * tanDeg(0.25f + angleSlack);
    return {-hi, hi};
  }
  const float lo = alongLo * tanDeg(static_cast<float>(m) / 4 - angleSlack);
  const float hi = m >= 7 ? infinite : alongHi * tanDeg(static_cast<float>(m + 1) / 4 + angleSlack);
  if (needle < 0) return {lo, hi};
  return {-hi, -lo};
}

Interval markCross(int col) {
  const float lo =
      col <= 49 ? -infinite : (static_cast<float>(col) - 64) / columnsPerFoot - feetSlack;
  const float hi =
      col >= 79 ? infinite : (static_cast<float>(col) - 63) / columnsPerFoot + feetSlack;
  return {lo, hi};
}

}  // namespace

void IlsTracker::observe(const FlightView& v) {
  if (grounded_) return;
  if (v.altitude <= 0 && v.vertSpeed == 0) {
    grounded_ = true;
    return;
  }
  ++passes_;
  const float prevAlongLo = alongLo_;

  const float speedLo = std::max(0.0f, v.airspeed - 0.5f);
  const float speedHi = v.airspeed + 0.5f;
  const float stepLo = speedLo * passSeconds * approachFpsPerKnot;
  const float stepHi = speedHi * passSeconds * approachFpsPerKnot;
  const float off = wrap180(v.heading - finalCourse_) / degPerRad;
  const float c = maths::cos(off);
  const float s = maths::sin(off);
  alongLo_ -= c >= 0 ? c * stepHi : c * stepLo;
  alongHi_ -= c >= 0 ? c * stepLo : c * stepHi;
  steeredLo_ += s >= 0 ? s * stepLo : s * stepHi;
  steeredHi_ += s >= 0 ? s * stepHi : s * stepLo;

  const bool needlesFresh = prevAlongLo > needlesFrozenAlong + needleMargin && alongLo_ > 0;
  // The glide-slope needle and the altitude bound the distance to go.
  if (needlesFresh && v.altitude >= 1) {
    const int g = v.gsNeedle;
    const float gsLo = g <= -3 ? 0.01f : glidePathDeg + static_cast<float>(g) / 4 - angleSlack;
    const float gsHi = g >= 3 ? 89.0f : glidePathDeg + static_cast<float>(g + 1) / 4 + angleSlack;
    const float lo = (v.altitude - 0.5f) / tanDeg(gsHi);
    const float hi = (v.altitude + 0.5f) / tanDeg(gsLo);
    if (lo <= alongHi_ && hi >= alongLo_) {
      alongLo_ = std::max(alongLo_, lo);
      alongHi_ = std::min(alongHi_, hi);
    }
  }

  Interval seen{-infinite, infinite};
  if (needlesFresh) seen = localizerCross(v.locNeedle, alongLo_, alongHi_);
  if (v.planeCol >= 0) {
    const Interval mark = markCross(v.planeCol);
    if (mark.lo <= seen.hi && mark.hi >= seen.lo) {
      seen.lo = std::max(seen.lo, mark.lo);
      seen.hi = std::min(seen.hi, mark.hi);
    } else {
      seen = mark;  // the mark is the finer of the two
    }
  }
  observeCross(seen.lo, seen.hi);
}

void IlsTracker::observeCross(float lo, float hi) {
  const float k = static_cast<float>(passes_);
  // The steady drift that fits what is seen now.
  const float dLo = std::isfinite(lo) ? (lo - steeredHi_) / k : -infinite;
  const float dHi = std::isfinite(hi) ? (hi - steeredLo_) / k : infinite;
  if (dLo <= driftHi_ && dHi >= driftLo_) {
    driftLo_ = std::max(driftLo_, dLo);
    driftHi_ = std::min(driftHi_, dHi);
  } else if (std::isfinite(dLo) && std::isfinite(dHi)) {
    driftLo_ = dLo;
    driftHi_ = dHi;
  }
  crossLo_ = steeredLo_ + k * driftLo_;
  crossHi_ = steeredHi_ + k * driftHi_;
  if (lo <= crossHi_ && hi >= crossLo_) {
    crossLo_ = std::max(crossLo_, lo);
    crossHi_ = std::min(crossHi_, hi);
  }
}

}  // namespace flightsim::autopilot
