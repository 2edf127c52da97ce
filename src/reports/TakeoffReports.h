#pragma once

#include "sim/Sim.h"
#include "state/Ending.h"

namespace flightsim {

// Prints the takeoff-failure report for takeoffFailure over the runway view.
Ending reportTakeoffFailure(Sim& sim);

// Prints the report of a trim sequence not completed below 1200 feet.
Ending printAbortReport(Sim& sim);

}  // namespace flightsim
