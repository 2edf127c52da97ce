#pragma once

#include "departure/TakeoffRoll.h"
#include "sim/Sim.h"
#include "state/Ending.h"

namespace flightsim {

// Prints the takeoff-failure report for takeoffFailure over the runway view.
Ending reportTakeoffFailure(Sim& sim);

// Prints the report of a trim sequence not completed below 1200 feet.
Ending printAbortReport(Sim& sim);

// Ends a climb-out pass: rewards the trim steps, aborts above 1200 feet with
// the wheels or flaps down, or hands over to the flight phase.
DepartureStep checkTrimSequence(FlightState& fs, DepartureState& dep);

}  // namespace flightsim
