#pragma once

#include "sim/Sim.h"
#include "state/Ending.h"

namespace flightsim {

// Where the flight phase begins, degrees north and west.
inline constexpr float flightStartLat = 39.8667f;
inline constexpr float flightStartLong = 75.25f;

// The flight phase: start-up, the panel, then the flight loop to its report.
Ending startFlight(Sim& sim);

// The start-up alone: fresh state (the random source keeps its place), the
// weather of this flight, the tables, the initial flight condition and the
// complete panel.
void flightStartUp(Sim& sim);

}  // namespace flightsim
