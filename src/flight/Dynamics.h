#pragma once

#include "state/FlightState.h"

namespace flightsim {

// One pass of the flight dynamics, called by the flight loop in this order.
// The conversion constant degPerRad lives in flight/Winds.h.
void burnFuel(FlightState& fs);
void turnByRudder(FlightState& fs);
void rudderNeedle(FlightState& fs);
// Only while the lever is not at REV (7).
void thrustAirspeed(FlightState& fs);
void climbRate(FlightState& fs);
void integrateAltitude(FlightState& fs);

}  // namespace flightsim
