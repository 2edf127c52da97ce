#pragma once

#include "flight/Approach.h"
#include "sim/Sim.h"

namespace flightsim {

// The approach step's output, in the order the console shows it: the
// cross-pointer (while the needles move), the marker lamp, the runway
// picture once inside 12,000 feet and the aircraft mark below it.
void drawApproach(Sim& sim, const ApproachStep& step);

// The column the runway picture centres on, where the aircraft's mark stands
// on the centre line.
inline constexpr float runwayCentreCol = 64;

// Column of the aircraft mark under the runway picture, 49 to 79.
float aircraftMarkColumn(float rwyCross);

}  // namespace flightsim
