#pragma once

#include "state/FlightState.h"

namespace flightsim {

// Feet per second in a knot: 1.69 moves the aircraft in the runway frame;
// the reverse-thrust roll takes 1.69344 and gives back 0.590514 per foot.
inline constexpr float approachFpsPerKnot = 1.69f;
inline constexpr float reverseFpsPerKnot = 1.69344f;
inline constexpr float reverseKnotsPerFps = 0.590514f;

// The approach begins on the centre line this many feet before the
// glide-path origin (over the outer marker), on a glide path of this angle.
inline constexpr float approachStartAlongFt = 36481;
inline constexpr float glidePathDeg = 2.82471f;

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
