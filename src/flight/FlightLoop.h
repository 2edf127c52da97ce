#pragma once

#include <optional>
#include <string_view>

#include "sim/Sim.h"
#include "state/Ending.h"

namespace flightsim {

// Passes until one ends the flight; returns how it ended.
Ending runFlightLoop(Sim& sim);

// One pass; an ending when the flight is over.
std::optional<Ending> runFlightPass(Sim& sim);

void decodeFlightKey(Sim& sim, std::string_view key);

}  // namespace flightsim
