#pragma once

#include "state/FlightState.h"

namespace flightsim {

// What an approach step leaves for its drawing.
struct ApproachStep {
  // The pass began outside the threshold, so the cross-pointer follows the
  // needles; over the runway it keeps its last picture.
  bool needlesMove = false;
};

// One pass in the runway frame while the ILS has the aircraft: drift and
// motion along and across the final course, the ILS needles and the marker
// lamp. drawApproach shows them.
ApproachStep approachStep(FlightState& fs);

// The airspeed while the thrust lever is at REV, in the air as on the
// ground. The ground-roll speed is taken over from the airspeed once per
// flight and kept from then on.
void reverseThrust(FlightState& fs);

// The two ILS angles in degrees for a point of the runway frame: the
// glide-slope angle (negative beyond the origin) and the unsigned localizer
// angle.
struct IlsAngles {
  float glideSlope = 0;
  float localizer = 0;
};
IlsAngles ilsAngles(float altitude, float along, float cross);

}  // namespace flightsim
