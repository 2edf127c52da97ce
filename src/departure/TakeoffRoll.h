#pragma once

#include "state/DepartureState.h"
#include "state/FlightState.h"
#include "state/RandomSource.h"
#include "state/Tables.h"

namespace flightsim {

// What a departure step did: how the pass goes on, and the pictures it
// changed, for the pass to show (showDepartureStep).
struct DepartureStep {
  enum class Next { fullPass, shortPass, takeoffFailure, trimAbort, startFlight };
  Next next = Next::shortPass;
  // The transition pass: the sky takes the place of the runway view.
  bool liftOffSweep = false;
  // The first climb-out pass: the lever block's labels come back.
  bool leverBlockBack = false;
};

// Ends every departure pass: the roll, the rotation, the lift-off
// transition or the climb-out, and names the next pass.
DepartureStep departureStep(FlightState& fs, DepartureState& dep, const Tables& tables,
                            RandomSource& random);

void rollStep(FlightState& fs, DepartureState& dep, RandomSource& random);
void burnDepartureFuel(FlightState& fs);
void updateVertSpeed(FlightState& fs);
void updateAltitude(FlightState& fs);

// Degrees to radians in the departure phase: the model's own factor, a little
// under the exact pi/180, and the one every departure formula uses.
inline constexpr float departureRadPerDeg = 0.01745201f;
// The runway's heading in those radians as written: 75 times the factor
// above rounds one place lower.
inline constexpr float runwayHeadingRad = 1.308901f;
// Feet per minute of climb per knot, and knots per foot per second: the
// departure model's own conversions, each a little off the exact one (a knot
// is 101.27 feet per minute, a foot per second 0.5925 knots); the takeoff's
// speeds and climb are what these give.
inline constexpr float departureClimbFpmPerKnot = 101.58f;
inline constexpr float departureKnotsPerFps = 0.5907442f;

}  // namespace flightsim
