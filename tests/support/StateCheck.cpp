#include "support/StateCheck.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace flightsim::testing {
namespace {

using Field = std::pair<const char*, float>;

std::string check(std::initializer_list<Field> fields) {
  for (const auto& [name, value] : fields)
    if (!std::isfinite(value)) return name;
  return {};
}

}  // namespace

#define F(s, x) \
  Field {       \
#x, s.x     \
  }

std::string firstNonFinite(const Sim& sim) {
  const FlightState& f = sim.fs;
  const DepartureState& d = sim.dep;
  std::string bad = check({
      F(f, fuelLbs),       F(f, fuelPct),       F(f, heading),         F(f, airspeed),
      F(f, vertSpeed),     F(f, altitude),      F(f, vhfFreq),         F(f, thrustLever),
      F(f, pitch),         F(f, pitchRow),      F(f, flapsRow),        F(f, gearRow),
      F(f, clockSec),      F(f, clockStep),     F(f, prevClockSec),    F(f, dt),
      F(f, rudder),        F(f, rudderCol),     F(f, turnStep),        F(f, groundTrack),
      F(f, groundSpeed),   F(f, latitude),      F(f, longitude),       F(f, drLat),
      F(f, drLong),        F(f, legStartLat),   F(f, legStartLong),    F(f, legStartTime),
      F(f, prevAirspeed),  F(f, prevPitch),     F(f, prevHeading),     F(f, prevAltitude),
      F(f, omegaLatDeg),   F(f, omegaLatMin),   F(f, omegaLongDeg),    F(f, omegaLongMin),
      F(f, vorFreq),       F(f, vorRadial),     F(f, vorNeedleCol),    F(f, dmeDist),
      F(f, gateRadial),    F(f, finalCourse),   F(f, markerLamp),      F(f, crossWind),
      F(f, rwyAlong),      F(f, rwyCross),      F(f, locNeedle),       F(f, gsNeedle),
      F(f, runwayInSight), F(f, planeCol),      F(f, reverseSpeedFps), F(f, locNeedlePrev),
      F(f, gsNeedlePrev),  F(f, flareAltitude), F(f, touchdownAlong),  F(f, touchdownCross),
      F(f, outcome),
  });
  if (!bad.empty()) return bad;
  for (float flag : f.flags)
    if (!std::isfinite(flag)) return "flags";
  bad = check({
      F(d, brakesReleased), F(d, flapsLowered),  F(d, rollStarted),   F(d, leverBlockHidden),
      F(d, climbOut),       F(d, airborne),      F(d, driftSign),     F(d, markerCol),
      F(d, markerColPrev),  F(d, horizonRow),    F(d, brakeRow),      F(d, takeoffFailure),
      F(d, rollAccel),      F(d, rollSpeed),     F(d, rollDistFt),    F(d, lateralFt),
      F(d, lastDriftSec),   F(d, runwaySegment), F(d, segmentPosFt),  F(d, stripeRow),
      F(d, stripeCol),      F(d, stripeLen),     F(d, prevStripeRow), F(d, prevStripeCol),
      F(d, prevStripeLen),
  });
  return bad;
}

#undef F

}  // namespace flightsim::testing
