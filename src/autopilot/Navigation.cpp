#include "autopilot/Navigation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "autopilot/AircraftModel.h"
#include "flight/Winds.h"
#include "maths/Maths.h"

namespace flightsim::autopilot {
namespace {

// Below this many seconds of level flight the readout's tenth of a minute
// says too little about the wind.
constexpr float windSettleSeconds = 60;

float radians(float degrees) {
  return degrees / degPerRad;
}

// For each whole number of degrees still to turn (toward the right) and
// each rudder setting, the setting for this pass on the fewest passes to the
// heading with the rudder centred, never turning past it. One key moves the
// rudder one step, or centres it ("5").
using TurnPlan = std::array<std::array<std::int8_t, 9>, 181>;

TurnPlan makeTurnPlan() {
  static constexpr int turnOf[] = {0, 1, 10, 20, 30};
  std::array<std::array<int, 9>, 181> passes{};
  TurnPlan plan{};
  for (int left = 0; left <= 180; ++left) {
    // Centred, the only way on is a step of rudder toward the turn.
    passes[left][4] = left == 0 ? 0 : 1 + passes[left - 1][5];
    plan[left][4] = left == 0 ? 0 : 1;
    for (int r = -4; r <= 4; ++r) {
      if (r == 0) continue;
      // Keeping the setting (no key) wins a tie.
      int best = r;
      int bestPasses = 1000;
      for (int next : {r, r - 1, r + 1, 0}) {
        if (next < 0 || next > 4 || turnOf[next] > left) continue;
        const int p = 1 + passes[left - turnOf[next]][next + 4];
        if (p < bestPasses) {
          best = next;
          bestPasses = p;
        }
      }
      passes[left][r + 4] = bestPasses;
      plan[left][r + 4] = static_cast<std::int8_t>(best);
    }
  }
  return plan;
}

const TurnPlan& turnPlan() {
  static const TurnPlan plan = makeTurnPlan();
  return plan;
}

}  // namespace

float wrap180(float a) {
  a = std::fmod(a, 360.0f);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

float wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360;
  if (a >= 360) a -= 360;
  return a;
}

LineOffset offsetFromLine(Position at, Position point, float course) {
  const CourseDistance to = courseAndDistance(at.lat, at.lon, point.lat, point.lon);
  const float off = radians(wrap180(to.course - course));
  return {to.distance * maths::cos(off), -to.distance * maths::sin(off), to.distance};
}

void WindEstimate::observe(const FlightView& v) {
  if (!v.omegaShown) return;
  const Position here{v.latitude, v.longitude};
  if (!started_ || v.altitude != altitude_) {
    started_ = true;
    altitude_ = v.altitude;
    start_ = here;
    airEast_ = 0;
    airNorth_ = 0;
    passes_ = 0;
    known_ = false;
    east_ = 0;
    north_ = 0;
  } else if (const float seconds = static_cast<float>(passes_) * passSeconds;
             seconds >= windSettleSeconds) {
    const float north = (here.lat - start_.lat) * 60;
    const float east =
        -(here.lon - start_.lon) * 60 * maths::cos(radians((here.lat + start_.lat) / 2));
    east_ = (east - airEast_) / seconds * 3600;
    north_ = (north - airNorth_) / seconds * 3600;
    known_ = true;
  }
  const float air = v.airspeed * maths::cos(radians(v.pitch)) * passSeconds / 3600;
  airEast_ += air * maths::sin(radians(v.heading));
  airNorth_ += air * maths::cos(radians(v.heading));
  ++passes_;
}

float headingForTrack(float track, float airspeed, const WindEstimate& wind) {
  if (!wind.known() || airspeed <= 1) return track;
  // The wind's part across the track, positive toward its right.
  const float across =
      wind.east() * maths::cos(radians(track)) - wind.north() * maths::sin(radians(track));
  const float ratio = std::clamp(across / airspeed, -0.9f, 0.9f);
  return wrap360(track - maths::asin(ratio) * degPerRad);
}

std::string_view rudderKeyToward(float heading, float current, int rudder) {
  const float error = wrap180(std::round(heading) - std::round(current));
  const int toTurn = static_cast<int>(std::fabs(error));
  const int side = error >= 0 ? 1 : -1;
  const int setting = std::clamp(side * rudder, -4, 4);
  const int next = side * turnPlan()[toTurn][setting + 4];
  if (next == rudder) return {};
  if (next == 0) return "5";
  return next > rudder ? "6" : "4";
}

}  // namespace flightsim::autopilot
