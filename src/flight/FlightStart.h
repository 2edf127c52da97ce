#pragma once

#include "state/Ending.h"
#include "state/Sim.h"

namespace flightsim {

// The flight phase: start-up, the panel, then the flight loop to its report.
Ending startFlight(Sim& sim);

}  // namespace flightsim
