#pragma once

#include "sim/Sim.h"

namespace flightsim {

// The static runway before the roll; the stripe or end line during it.
void drawRunwayView(Sim& sim);
// The next stripe or end line from runwaySegment and segmentPosFt.
void updateRunwayGeometry(DepartureState& dep, const Tables& t);

}  // namespace flightsim
