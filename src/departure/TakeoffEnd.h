#pragma once

#include "departure/TakeoffRoll.h"
#include "sim/Sim.h"

namespace flightsim {

// Ends a climb-out pass: rewards the trim steps, aborts above 1200 feet with
// the wheels or flaps down, or hands over to the flight phase.
DepartureStep checkTrimSequence(FlightState& fs, DepartureState& dep);

}  // namespace flightsim
