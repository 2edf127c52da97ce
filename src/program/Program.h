#pragma once

#include "state/Ending.h"
#include "state/Sim.h"

namespace flightsim {

// The whole run: briefing, departure, flight and the report that ends it.
Ending runProgram(Sim& sim);

}  // namespace flightsim
