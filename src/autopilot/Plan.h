#pragma once

#include <limits>
#include <string>

namespace flightsim::autopilot {

// Where the autopilot is in its flight.
enum class Leg { takeoff, climbOut, enRoute, descent, intercept, final, rollOut };

const char* legName(Leg leg);

// The two points a practice start hands over at: about 5 nm before the gate,
// slowed and configured, on a heading that crosses it; and the first pass
// after the capture of the approach.
enum class PracticePoint { gate, final };

// What the pilot does on the runway and in the climb-out; the defaults fly a
// clean takeoff, the others each make one mistake.
struct TakeoffPlan {
  bool lowerFlaps = true;
  // The nose comes up (one "8") once the airspeed shows this.
  float rotateAtKnots = 150;
  // Pressed on every rolling pass above 50 knots before the rotation, for
  // example "6" to steer off the runway; empty for none.
  std::string steerKey;
  bool holdCentreLine = true;
  bool raiseWheels = true;
  bool raiseFlaps = true;
  bool reduceThrust = true;
};

// The whole flight to an approach (the chart is given beside the plan). The
// defaults fly a clean flight and land; each setting changed makes one
// mistake.
struct FlightPlan {
  TakeoffPlan takeoff;
  // The height shown when the flare begins ("0" on final).
  float flareAtFeet = 60;
  bool flare = true;
  bool lowerGear = true;
  bool reverse = true;  // "Q" after touchdown
  // On final, aim this many feet right of the centre line.
  float aimCrossFeet = 0;
  // On final, aim this many feet down the runway past the glide-path
  // origin: higher than the glide path by these feet times its slope, and a
  // touchdown as much longer. Only while the height shown is below
  // aimLongBelowFeet and above aimLongAboveFeet; elsewhere on the glide
  // path. Aimed long from below the 500 ft gate, it crosses the threshold
  // high; aimed long only above the gate, it passes the gate high and dives
  // back onto the glide path below it.
  float aimLongFeet = 0;
  float aimLongBelowFeet = std::numeric_limits<float>::infinity();
  float aimLongAboveFeet = 0;
  // Before the flare, set this thrust lever and raise the nose to this
  // pitch (a flare that is not at idle keeps the nose up).
  float flareLever = 6;
  float flarePitch = 1;
  // Signal a missed approach at this height on final (below 0: never).
  float missedAtFeet = -1;
  // Put the nose down into the ground right after the hand-over.
  bool diveEnRoute = false;
};

}  // namespace flightsim::autopilot
