#pragma once

#include "state/Tables.h"

namespace flightsim {

// The 16 VOR stations; six of them (rows 0, 2, 5, 7, 8, 15) carry an
// approach gate radial and a final course.
void fillNavStations(Tables& tables);

// The four lines of the runway picture of the final approach.
void fillRunwayPic(Tables& tables);

}  // namespace flightsim
