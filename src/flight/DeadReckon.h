#pragma once

#include "state/FlightState.h"
#include "state/Tables.h"

namespace flightsim {

// One en-route pass of dead reckoning: steps the position along the ground
// vector of the previous pass's state, re-flies a steady leg from its start
// once it is 60 s old, and sets the Omega readout.
void deadReckon(FlightState& fs, const WindsAloft& winds);

}  // namespace flightsim
