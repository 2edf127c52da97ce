#pragma once

#include "departure/DepartureLoop.h"
#include "sim/Sim.h"
#include "state/Ending.h"

namespace flightsim {

// Prints the takeoff-failure report for takeoffFailure over the runway view.
Ending reportTakeoffFailure(Sim& sim);

// Ends a climb-out pass: rewards the trim steps, aborts above 1200 feet with
// the wheels or flaps down, or hands over to the flight phase.
DeparturePass checkTrimSequence(Sim& sim);

}  // namespace flightsim
