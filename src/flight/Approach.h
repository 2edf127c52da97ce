#pragma once

#include "sim/Sim.h"

namespace flightsim {

// One pass in the runway frame while the ILS has the aircraft: drift and
// motion along and across the final course, the ILS needles, the marker
// lamp, the runway picture inside 12,000 feet and the aircraft mark below it.
void approachStep(Sim& sim);

// The airspeed while the thrust lever is at REV, in the air as on the
// ground. The ground-roll speed is taken over from the airspeed once per
// flight and kept from then on.
void reverseThrust(Sim& sim);

// The two ILS angles in degrees for a point of the runway frame: the
// glide-slope angle (negative beyond the origin) and the unsigned localizer
// angle.
struct IlsAngles {
  float glideSlope = 0;
  float localizer = 0;
};
IlsAngles ilsAngles(float altitude, float along, float cross);

// Column of the aircraft mark under the runway picture, 49 to 79.
float aircraftMarkColumn(float rwyCross);

}  // namespace flightsim
