#pragma once

#include <string_view>

#include "sim/Sim.h"
#include "state/Ending.h"

namespace flightsim {

inline constexpr std::string_view crashTitle = "---- LOCATION OF CRASH ----";
inline constexpr std::string_view landingTitle = "---- LANDING POSITION ----";

// Prints the report of fs.outcome (0 to 10) and ends the run with it. The
// flare altitude, pitch and airspeed are cut to whole numbers first (except
// after a successful flight).
Ending reportOutcome(Sim& sim);

// The touchdown point relative to the runway and the runway's size, under
// the given title; a touchdown short of the runway or more than 100 feet off
// the centre line stands out in reverse video.
void printPositionBlock(Sim& sim, std::string_view title);

}  // namespace flightsim
