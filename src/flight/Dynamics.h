#pragma once

#include "state/FlightState.h"

namespace flightsim {

// Feet per minute of climb per knot in the flight's climb law: the model's own
// figure, a little over the exact 101.27.
inline constexpr float climbFpmPerKnot = 101.6f;

// One pass of the flight dynamics, called by the flight loop in this order.
// The conversion constant degPerRad lives in flight/Winds.h.
void burnFuel(FlightState& fs);
void turnByRudder(FlightState& fs);
void rudderNeedle(FlightState& fs);
// Only while the lever is not at REV.
void thrustAirspeed(FlightState& fs);
void climbRate(FlightState& fs);
void integrateAltitude(FlightState& fs);

}  // namespace flightsim
