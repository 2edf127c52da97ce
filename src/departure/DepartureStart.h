#pragma once

#include <optional>

#include "sim/Sim.h"
#include "state/Ending.h"

namespace flightsim {

// The program's entry: start-up, briefing, then the departure loop. Returns
// the ending of a departure that ends the run, or nothing when the climb-out
// is complete and the flight phase takes over.
std::optional<Ending> departureStart(Sim& sim);

// Everything before the first pass: the state, the tables, the briefing and
// the departure screen.
void departureStartUp(Sim& sim);

// The two briefing screens with their pauses.
void showClearance(Sim& sim);

}  // namespace flightsim
