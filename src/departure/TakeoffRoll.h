#pragma once

#include "departure/DepartureLoop.h"
#include "sim/Sim.h"

namespace flightsim {

// Ends every departure pass: the roll, the rotation, the lift-off
// transition or the climb-out, and names the next pass.
DeparturePass departureStep(Sim& sim);

void rollStep(Sim& sim);
void burnDepartureFuel(Sim& sim);
void updateVertSpeed(Sim& sim);
void updateAltitude(Sim& sim);

// Degrees to radians in the departure phase (not 0.01745329).
inline constexpr float departureRadPerDeg = 0.01745201f;

}  // namespace flightsim
