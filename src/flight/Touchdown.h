#pragma once

#include "state/FlightState.h"

namespace flightsim {

// The final-approach checks at the end of every approach pass: the roll-out,
// the grading of the first contact, a missed approach, and the flare. True
// when the flight has ended; fs.outcome then holds its code.
bool checkApproachEnd(FlightState& fs);

// The code the first contact earns, or -1 when the landing passes and the
// roll begins. Reads the touchdown point already stored.
int gradeContact(const FlightState& fs);

}  // namespace flightsim
