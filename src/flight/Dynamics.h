#pragma once

#include "sim/Sim.h"

namespace flightsim {

// One pass of the flight dynamics, called by the flight loop in this order.
// The conversion constant degPerRad lives in flight/Winds.h.
void burnFuel(Sim& sim);
void turnByRudder(Sim& sim);
void rudderNeedle(Sim& sim);
// Only while the lever is not at REV (7).
void thrustAirspeed(Sim& sim);
void climbRate(Sim& sim);
void integrateAltitude(Sim& sim);

}  // namespace flightsim
