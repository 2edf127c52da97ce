#pragma once

#include "console/Console.h"
#include "state/FlightState.h"

namespace flightsim {

// HHMMSS of a simulated time of day, as the clock readout shows it.
int clockValue(float clockSec);

// Adds one clock step and shows the new time at (0, 67).
void advanceClock(Console& out, FlightState& fs);

// dt, the simulated time since the previous pass, once the clock has moved;
// prevClockSec then becomes this pass's time.
void measureDt(FlightState& fs);

}  // namespace flightsim
