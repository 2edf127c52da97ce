#include "autopilot/FinalFlying.h"

#include <algorithm>
#include <cmath>

#include "autopilot/AircraftModel.h"
#include "autopilot/Navigation.h"
#include "flight/Approach.h"
#include "maths/Maths.h"

namespace flightsim::autopilot {
namespace {

// Errors across and below the path are closed over this many passes.
constexpr float closingPasses = 6;
// A pitch whose descent is within this of the one wanted is kept, feet a
// pass.
constexpr float pitchSlackFeet = 4;

// So far above the flare the descent is made shallower, so that the flare
// begins within a few feet of its height.
constexpr float flareWindowFeet = 40;
constexpr float flareWindowPitch = -2;
// Without a flare, below this the descent goes on whatever the glide path.
constexpr float noFlareFeet = 50;

float feetPerPass(float airspeed) {
  return std::max(airspeed, 1.0f) * passSeconds * approachFpsPerKnot;
}

}  // namespace

FinalFlying::FinalFlying(float finalCourse, const FlightPlan& plan)
    : finalCourse_(finalCourse), plan_(plan), ils_(finalCourse) {}

std::string_view FinalFlying::key(const FlightView& v) {
  if (++reads_ > 0) ils_.observe(v);
  // "Q" is refused in the air, so a height shown as 0 is reason enough.
  if (v.altitude <= 0) onGround_ = true;
  if (onGround_) {
    if (plan_.reverse && v.thrustRow != 7) return "Q";
    return {};
  }
  // The height at the end of this pass if nothing changes.
  const float nextAltitude = v.altitude + v.vertSpeed * passSeconds / 60;
  if (plan_.missedAtFeet >= 0 && nextAltitude > 0 && nextAltitude <= plan_.missedAtFeet) return "M";
  if (v.flapsRow != 12) return "L";
  if (plan_.lowerGear && v.gearRow != 12) return "W";
  if (plan_.flareLever < 6 && v.altitude <= plan_.flareAtFeet + 60 &&
      v.thrustRow > plan_.flareLever)
    return "F";
  if (v.thrustRow < 6 && plan_.flareLever == 6) return "S";

  // "0" puts the nose at 1 degree before this pass's climb, so the flare
  // begins a few feet above the height shown now. Of this pass and the
  // next, the one that begins it nearer its height.
  const float flareClimb =
      verticalSpeedFor(1, airspeedFor(static_cast<float>(v.thrustRow), 1, true)) * passSeconds / 60;
  const float flareNow = v.altitude + flareClimb;
  const float flareNext = nextAltitude + flareClimb;
  const bool nearest =
      v.vertSpeed < 0 && flareNext < plan_.flareAtFeet &&
      std::fabs(flareNow - plan_.flareAtFeet) <= std::fabs(flareNext - plan_.flareAtFeet);
  if (plan_.flare && !flareSet_ && (flareNow <= plan_.flareAtFeet || nearest)) {
    flareSet_ = true;
    return "0";
  }
  if (flareSet_) return v.pitch < plan_.flarePitch ? "2" : "";

  const std::string_view lateral = lateralKey(v);
  const std::string_view vertical = verticalKey(v);
  // One key a pass, shared between the two axes; a heading well off the
  // one wanted comes first, except when the flare is near.
  if (lateral.empty()) return vertical;
  if (vertical.empty()) return lateral;
  if (nearFlare(v)) return vertical;
  if (lateralUrgent_ || reads_ % 2 == 0) return lateral;
  return vertical;
}

bool FinalFlying::nearFlare(const FlightView& v) const {
  return plan_.flare && v.altitude < plan_.flareAtFeet + flareWindowFeet;
}

// Crab against the drift and close on the aim line over a few passes.
std::string_view FinalFlying::lateralKey(const FlightView& v) {
  const float step = feetPerPass(v.airspeed);
  const float want =
      std::clamp(-ils_.drift().mid() - (ils_.cross().mid() - plan_.aimCrossFeet) / closingPasses,
                 -0.3f * step, 0.3f * step);
  const float crab = maths::asin(want / step) * degPerRad;
  const float error = wrap180(std::round(finalCourse_ + crab) - v.heading);
  lateralUrgent_ = std::fabs(error) >= 2;
  if (error >= 1) return "6";
  if (error <= -1) return "4";
  return {};
}

// Down the glide path: the whole-degree pitch whose descent follows it and
// closes on it over a few passes. The pitch is left alone while it does
// about as well, so the keys go to the heading.
std::string_view FinalFlying::verticalKey(const FlightView& v) const {
  const float step = feetPerPass(v.airspeed);
  const float tanPath = maths::tan(glidePathDeg / degPerRad);
  // Along to the point aimed at.
  const bool aimLong = v.altitude < plan_.aimLongBelowFeet && v.altitude > plan_.aimLongAboveFeet;
  const float along = ils_.along().mid() + (aimLong ? plan_.aimLongFeet : 0);
  const float nextAlong = along - step;
  const float pathNow = std::max(0.0f, along) * tanPath;
  const float pathRate = nextAlong > 0 ? -step * tanPath : 0;  // feet a pass
  const float wantFeet = pathRate + (pathNow - v.altitude) / closingPasses;
  const auto lever = static_cast<float>(v.thrustRow);
  const auto feetAt = [&](float pitch) {
    return verticalSpeedFor(pitch, airspeedFor(lever, pitch, true)) * passSeconds / 60;
  };
  float best = 0;
  for (int p = -15; p <= 0; ++p) {
    const auto pitch = static_cast<float>(p);
    if (std::fabs(feetAt(pitch) - wantFeet) < std::fabs(feetAt(best) - wantFeet)) best = pitch;
  }
  if (nearFlare(v)) {
    // Shallow just above the flare, so that it begins close to its height.
    best = std::max(best, flareWindowPitch);
  } else if (!plan_.flare && v.altitude < noFlareFeet) {
    // Without a flare the nose stays down into the ground.
    best = std::min(best, -1.0f);
  } else if (std::fabs(feetAt(v.pitch) - wantFeet) <= pitchSlackFeet) {
    best = v.pitch;
  }
  if (best < v.pitch) return "8";
  if (best > v.pitch) return "2";
  return {};
}

}  // namespace flightsim::autopilot
