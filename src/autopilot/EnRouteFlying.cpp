#include "autopilot/EnRouteFlying.h"

#include <algorithm>
#include <cmath>

#include "autopilot/AircraftModel.h"
#include "maths/Maths.h"

namespace flightsim::autopilot {
namespace {

// An approach farther than this is flown up in the winds, nm.
constexpr float farAway = 40;
// The gate admits the aircraft at or below this height.
constexpr float gateCeiling = 4000;
// The turn onto the final course starts this far before the middle of the
// gate, so that it ends there (two passes of turning and one to centre the
// rudder at 87 knots).
constexpr float turnLead = 0.25f;
// The nose goes down onto the glide path's descent this far before the
// turn: three passes, one key each.
constexpr float glideLead = 0.25f;
constexpr float glidePitch = -3;
// Past the gate by this much without a capture: go round.
constexpr float missedGate = 2.5f;
// Heading correction toward the intercept line per nm off it.
constexpr float degreesPerMile = 60;
// Within this of the gate the intercept heading stays left of the final
// course.
constexpr float nearGate = 3;
// Within this of the approach height the aircraft is level there, feet.
constexpr float levelBand = 150;
// Off the intercept line by less than this, nm, the heading is not
// corrected: the intercept heading passes within it of the middle of the
// gate, well inside the gate's half width of about 0.48 nm.
constexpr float onLineBand = 0.2f;
// Closest to the gate at which the intercept may begin unready.
constexpr float lastReady = 5.5f;

// Descent at idle with the nose 10 degrees down: about 190 feet and 0.18 nm
// a pass; with the passes to slow down and configure, and a margin.
float descentDistance(float altitude) {
  const float lose = std::max(0.0f, altitude - EnRouteFlying::approachAltitude);
  const float passes = lose / 190 + 12;
  return passes * 220 * passSeconds / 3600 + 3;
}

std::string_view leverKey(int current, int wanted) {
  if (current > wanted) return "F";
  if (current < wanted) return "S";
  return {};
}

// The pitch key that flies toward the altitude; urgent when the present
// pitch would carry the aircraft past it within this pass.
std::string_view pitchKey(float target, const FlightView& v, bool& urgent) {
  urgent = false;
  const bool flapsDown = v.flapsRow == 12;
  const float err = target - v.altitude;
  // Within this of the altitude a pitch step would overshoot it: at speed
  // five degrees climb or sink some 300 feet a pass.
  const float band = flapsDown ? 30 : (v.airspeed > 300 ? 300 : 100);
  float want = 0;
  if (err > band)
    want = flapsDown ? 3 : (err > 1500 ? 10 : 5);
  else if (err < -band)
    want = flapsDown ? -3 : (err < -1500 ? -10 : -5);
  const float next = v.altitude + v.vertSpeed * passSeconds / 60;
  if ((v.pitch > 0 && next >= target) || (v.pitch < 0 && next <= target)) {
    want = 0;
    urgent = v.pitch != 0;
  }
  if (want == v.pitch) return {};
  if (want == 0) return "0";
  return want > v.pitch ? "2" : "8";
}

}  // namespace

EnRouteFlying::EnRouteFlying(const ApproachChart& chart, const FlightPlan& plan,
                             const FlightView& first)
    : chart_(chart), plan_(plan) {
  const CourseDistance toEntry =
      courseAndDistance(first.latitude, first.longitude, chart.entry.lat, chart.entry.lon);
  far_ = toEntry.distance > farAway;
}

bool EnRouteFlying::configured(const FlightView& v) const {
  return v.thrustRow == 6 && v.flapsRow == 12 && (v.gearRow == 12 || !plan_.lowerGear) &&
         v.altitude <= gateCeiling;
}

void EnRouteFlying::updateLeg(const FlightView& v, const LineOffset& line, float toEntry) {
  ready_ = configured(v);
  descending_ = v.pitch < 0 && v.altitude > approachAltitude + levelBand;
  steady_ = v.rudder == 0 && std::round(v.heading) == chart_.interceptHeading;
  // After going round, the line counts again only from the entry on.
  if (goingRound_ && toEntry < 1.5f) goingRound_ = false;
  // Near the line and headed its way: joining it now leaves the most room
  // to settle on it before the gate.
  const bool nearLine = line.toGo > 3 && line.toGo < entryDistance + 4 &&
                        std::fabs(line.right) < 3 &&
                        std::fabs(wrap180(v.heading - chart_.interceptHeading)) < 90;
  const bool onLine = !goingRound_ && (nearLine || toEntry < 2.5f);
  switch (leg_) {
    case Leg::enRoute:
      if (onLine) leg_ = Leg::intercept;
      // Down in time for the entry, or for the gate when the way to the
      // entry passes near it.
      else if (toEntry <= descentDistance(v.altitude) ||
               line.distance <= descentDistance(v.altitude) + nearGate)
        leg_ = Leg::descent;
      break;
    case Leg::descent:
      if (onLine) leg_ = Leg::intercept;
      break;
    case Leg::intercept: {
      // Too close to be ready in time, or past the gate: round again, by
      // way of the entry (flown as the leg before the intercept).
      const bool late = !configured(v) && line.toGo < lastReady;
      if (line.toGo < -missedGate || (late && !turning_)) {
        leg_ = Leg::descent;
        turning_ = false;
        gliding_ = false;
        goingRound_ = true;
        break;
      }
      if (ready_ && line.toGo <= turnLead + glideLead) gliding_ = true;
      // The lamp lit and the DME in the gate's 10 to 12 miles: turn.
      const bool inGate = v.markerLamp && v.dme >= 10 && v.dme <= 12;
      if (!turning_ && inGate && line.toGo <= turnLead) turning_ = true;
      break;
    }
    default:
      break;
  }
}

float EnRouteFlying::wantedHeading(const FlightView& v, const LineOffset& line,
                                   float entryCourse) const {
  float heading;
  if (leg_ == Leg::intercept) {
    if (turning_) return chart_.finalCourse;
    // Back onto the line; near the gate never so far right that the heading
    // could capture before the turn, and steady on it for the last mile so
    // that the turn is the planned one.
    // Within the band the intercept heading itself goes through the gate:
    // held as it is, so that the aircraft flies steady, the rudder centred,
    // rather than hunting by a degree on each tenth of the Omega readout.
    heading = chart_.interceptHeading;
    const float mostRight = line.toGo > nearGate ? 30 : interceptAngle - 3;
    if (line.toGo > 1 && std::fabs(line.right) > onLineBand)
      heading += std::clamp(-line.right * degreesPerMile, -30.0f, mostRight);
  } else {
    heading = headingForTrack(entryCourse, v.airspeed * maths::cos(v.pitch / degPerRad), wind_);
  }
  heading = wrap360(std::round(heading));
  // In the gate any heading near the final course with the rudder centred
  // would capture: keep clear of it until the turn is meant.
  const float offFinal = wrap180(heading - chart_.finalCourse);
  if (v.markerLamp && std::fabs(offFinal) <= 2)
    heading = wrap360(chart_.finalCourse + (offFinal >= 0 ? 3 : -3));
  return heading;
}

std::string_view EnRouteFlying::key(const FlightView& v) {
  wind_.observe(v);
  if (plan_.diveEnRoute) return v.pitch > -20 ? "8" : "";

  const Position here{v.latitude, v.longitude};
  const LineOffset line = offsetFromLine(here, chart_.gate, chart_.interceptHeading);
  const CourseDistance toEntry =
      courseAndDistance(here.lat, here.lon, chart_.entry.lat, chart_.entry.lon);
  gateDistance_ = line.distance;
  gateMiss_ =
      line.right + line.toGo * maths::tan(wrap180(v.heading - chart_.interceptHeading) / degPerRad);
  updateLeg(v, line, toEntry.distance);

  const bool cruising = leg_ == Leg::enRoute && far_;
  const float altitude = cruising ? cruiseAltitude : approachAltitude;
  const int lever = leg_ == Leg::enRoute ? (far_ ? 1 : 4) : 6;

  bool urgent = false;
  std::string_view pitch = pitchKey(altitude, v, urgent);
  if (gliding_) {
    // Established on the descent of the glide path when the ILS takes over.
    urgent = v.pitch != glidePitch;
    pitch = v.pitch > glidePitch ? "8" : (v.pitch < glidePitch ? "2" : "");
  }
  if (urgent) return pitch;
  // Slowing down for the approach comes before anything else: at speed the
  // miles go by fast.
  const std::string_view thrust = leverKey(v.thrustRow, lever);
  if (thrust == "S") return thrust;
  if (const auto turn =
          rudderKeyToward(wantedHeading(v, line, toEntry.course), v.heading, v.rudder);
      !turn.empty())
    return turn;
  if (!pitch.empty()) return pitch;
  if (!thrust.empty()) return thrust;
  const bool low = std::fabs(v.altitude - approachAltitude) <= levelBand;
  // The wheels go down early, as they cost nothing; the flaps once down at
  // the approach height and slow.
  if (leg_ != Leg::enRoute) {
    if (plan_.lowerGear && v.gearRow != 12) return "W";
    if (low && v.thrustRow == 6 && v.flapsRow != 12) return "L";
  }
  if (v.vorFreq != chart_.freq) return "V";
  if (std::round(v.vorRadial) != chart_.gateRadial) return "R";
  return {};
}

}  // namespace flightsim::autopilot
