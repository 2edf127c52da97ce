#include "support/FlightPilot.h"

#include <algorithm>
#include <cmath>

#include "console/Screen.h"
#include "flight/Rhumb.h"
#include "flight/Winds.h"

namespace flightsim::testing {
namespace {

constexpr float kGlidePathDeg = 2.82471f;

float wrap180(float a) {
  while (a > 180) a -= 360;
  while (a <= -180) a += 360;
  return a;
}

float wrap360(float a) {
  while (a >= 360) a -= 360;
  while (a < 0) a += 360;
  return a;
}

std::string frequencyText(float mhz) {
  char buf[16];
  const int tenths = static_cast<int>(std::lround(mhz * 10));
  std::snprintf(buf, sizeof buf, "%d.%d\r", tenths / 10, tenths % 10);
  return buf;
}

// Airspeed of the thrust law with the flaps down.
float flapsDownAirspeed(float lever, float pitch) {
  return (800 - 100 * lever - 2 * pitch) / 3 + 20;
}

}  // namespace

FlightPilot::FlightPilot(Sim& sim, FakeConsole& console, FlightPlan plan, TakeoffPlan takeoff)
    : sim_(sim), console_(console), plan_(plan), takeoff_(sim, takeoff) {}

void FlightPilot::fly(int maxPasses) {
  console_.keySource = [this, maxPasses]() -> std::string {
    if (console_.reads > maxPasses) {
      console_.interruptWith = 124;
      return {};
    }
    return nextKey();
  };
}

std::string FlightPilot::nextKey() {
  // The flight phase runs on 3-second passes, the departure on 1.2.
  if (sim_.fs.clockStep != 3) return takeoff_.nextKey();
  ++flightPasses_;
  const FlightState& fs = sim_.fs;
  if (fs.is(Flag::approachMode)) {
    if (capturePass_ < 0) capturePass_ = flightPasses_;
    return onFinal();
  }
  return enRoute();
}

// Rudder toward the heading: 10 degrees a pass when far off, 1 when close,
// centred on it. One key at most.
std::string FlightPilot::steerTo(float heading) {
  const FlightState& fs = sim_.fs;
  const float error = wrap180(std::round(heading) - fs.heading);
  float want = 0;
  if (std::fabs(error) >= 10)
    want = error > 0 ? 2 : -2;
  else if (std::fabs(error) >= 1)
    want = error > 0 ? 1 : -1;
  if (fs.rudder == want) return {};
  if (want == 0 || (fs.rudder != 0 && (fs.rudder > 0) != (want > 0))) return press("5");
  return press(want > fs.rudder ? "6" : "4");
}

std::string FlightPilot::enRoute() {
  const FlightState& fs = sim_.fs;
  if (fs.pitch != 0 && !plan_.diveEnRoute) return press("0");
  if (plan_.diveEnRoute) return fs.pitch > -20 ? press("8") : std::string{};

  const NavStation& st = sim_.tables.navStations[plan_.station];
  const Position gate = rhumbStep(st.navLat, st.navLong, st.navCourseA, 11);
  const float inbound = st.navCourseB;
  const Position entry = rhumbStep(gate.lat, gate.lon, wrap360(inbound + 180), 8);

  const CourseDistance toEntry = courseAndDistance(fs.latitude, fs.longitude, entry.lat, entry.lon);
  const CourseDistance toGate = courseAndDistance(fs.latitude, fs.longitude, gate.lat, gate.lon);
  const float off = wrap180(toGate.course - inbound) / degPerRad;
  const float crossTrack = -toGate.distance * std::sin(off);  // right of the inbound line
  const float toGo = toGate.distance * std::cos(off);

  float heading;
  if (leg_ == Leg::toEntry) {
    heading = toEntry.course;
    if (toEntry.distance < 1) leg_ = Leg::inbound;
  } else {
    heading = inbound - std::clamp(crossTrack * 30, -30.0f, 30.0f);
    if (toGo < 3) heading = inbound;
    if (toGo < -3) leg_ = Leg::toEntry;  // missed the gate: go round again
  }
  if (std::string key = steerTo(wrap360(heading)); !key.empty()) return key;

  if (!tuned_) {
    tuned_ = true;
    console_.answers.push_back(frequencyText(st.navFreq));
    return press("V");
  }
  if (!autoRadialAsked_ && fs.vorFlag != "OUT ") {
    autoRadialAsked_ = true;
    return press("A");
  }
  // Fast while far away, slow for the gate.
  const float wantLever = toEntry.distance > 25 ? 1 : 6;
  if (fs.thrustLever > wantLever) return press("F");
  if (fs.thrustLever < wantLever) return press("S");
  return {};
}

std::string FlightPilot::onFinal() {
  const FlightState& fs = sim_.fs;
  if (fs.is(Flag::onGround)) {
    if (plan_.reverse && fs.thrustLever != 7) return press("Q");
    return {};
  }
  // The height at the end of this pass if nothing changes.
  const float nextAltitude = fs.altitude + fs.vertSpeed * 3 / 60;
  if (plan_.missedAtFeet >= 0 && nextAltitude > 0 && nextAltitude <= plan_.missedAtFeet)
    return press("M");
  if (fs.flapsRow != 12) return press("L");
  if (plan_.lowerGear && fs.gearRow != 12) return press("W");
  if (plan_.flareLever < 6 && fs.altitude <= plan_.flareAtFeet + 60 &&
      fs.thrustLever > plan_.flareLever)
    return press("F");
  if (fs.thrustLever < 6 && plan_.flareLever == 6) return press("S");

  // The flare: "0" puts the nose at 1 degree before this pass's climb, so the
  // flare begins a few feet above the height shown now.
  const float flareClimb =
      std::sin(1 / degPerRad) * flapsDownAirspeed(fs.thrustLever, 1) * 101.6f * 3 / 60;
  if (plan_.flare && !flareSet_ && fs.altitude + flareClimb <= plan_.flareAtFeet) {
    flareSet_ = true;
    return press("0");
  }
  if (flareSet_) return fs.pitch < plan_.flarePitch ? press("2") : std::string{};

  // Across: crab against the drift and close on the aim line.
  const float stepFeet = std::max(fs.airspeed, 1.0f) * 3 * 1.69f;
  const float drift = fs.crossWind * 3 * 1.69f;
  const float wantCross = std::clamp(-drift - 0.3f * (fs.rwyCross - plan_.aimCrossFeet),
                                     -0.3f * stepFeet, 0.3f * stepFeet);
  const float crab = std::asin(wantCross / stepFeet) * degPerRad;
  const float headingError = wrap180(std::round(fs.finalCourse + crab) - fs.heading);
  const char* lateral = nullptr;
  if (headingError >= 1) lateral = "6";
  if (headingError <= -1) lateral = "4";

  // Down the glide path: the whole-degree pitch whose descent meets it.
  const float nextAlong = fs.rwyAlong - stepFeet;
  const float pathAlt = std::max(0.0f, nextAlong) * std::tan(kGlidePathDeg / degPerRad);
  const float wantFpm = (pathAlt - fs.altitude) / 3 * 60;
  float bestPitch = 0;
  float bestErr = 1e9f;
  for (int p = -15; p <= 0; ++p) {
    const float pitch = static_cast<float>(p);
    const float fpm = std::sin(std::fabs(pitch) / degPerRad) *
                      flapsDownAirspeed(fs.thrustLever, pitch) * 101.6f *
                      (pitch < 0 ? -1.0f : 1.0f);
    if (std::fabs(fpm - wantFpm) < bestErr) {
      bestErr = std::fabs(fpm - wantFpm);
      bestPitch = pitch;
    }
  }
  // Shallow just above the flare, so that it begins close to its height.
  const bool nearFlare = plan_.flare && fs.altitude < plan_.flareAtFeet + 80;
  if (nearFlare) bestPitch = std::max(bestPitch, -1.0f);
  const char* vertical = nullptr;
  if (bestPitch < fs.pitch) vertical = "8";
  if (bestPitch > fs.pitch) vertical = "2";

  // Share the one key of the pass between the two axes.
  if (lateral && (!vertical || flightPasses_ % 2 == 0)) return press(lateral);
  return vertical ? press(vertical) : std::string{};
}

}  // namespace flightsim::testing
