#pragma once

#include "sim/Sim.h"
#include "state/Ending.h"

namespace flightsim {

// The whole run: briefing, departure, flight and the report that ends it.
Ending runProgram(Sim& sim);

}  // namespace flightsim
