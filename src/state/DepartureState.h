#pragma once

#include <string>

namespace flightsim {

// takeoffFailure's codes, also the takeoff report's: a rotation too slow or
// too steep, and a roll off the side or past the end of the runway.
inline constexpr float takeoffFailureTailStrike = 1;
inline constexpr float takeoffFailureOffRunway = 2;

// Every number of the departure phase's record, in one list, as for the
// flight's record: the fields are declared from it and walked by it.
#define FLIGHTSIM_DEPARTURE_STATE_NUMBERS(X) \
  X(brakesReleased)                          \
  X(flapsLowered)                            \
  X(rollStarted)                             \
  X(leverBlockHidden)                        \
  X(climbOut)                                \
  X(airborne)                                \
  X(driftSign)                               \
  X(markerCol)                               \
  X(markerColPrev)                           \
  X(horizonRow)                              \
  X(brakeRow)                                \
  X(takeoffFailure)                          \
  X(rollAccel)                               \
  X(rollSpeed)                               \
  X(rollDistFt)                              \
  X(lateralFt)                               \
  X(lastDriftSec)                            \
  X(runwaySegment)                           \
  X(segmentPosFt)                            \
  X(stripeRow)                               \
  X(stripeCol)                               \
  X(stripeLen)                               \
  X(prevStripeRow)                           \
  X(prevStripeCol)                           \
  X(prevStripeLen)

// The departure phase's own fields; its six flags (brakesReleased to
// airborne) hold 0 or 1.
struct DepartureState {
#define FLIGHTSIM_FIELD(name) float name = 0;
  FLIGHTSIM_DEPARTURE_STATE_NUMBERS(FLIGHTSIM_FIELD)
#undef FLIGHTSIM_FIELD

  std::string stripeText;  // the runway stripe last drawn
};

// Calls visit(name, number) for every number of the record.
template <class Visit>
void forEachNumber(const DepartureState& dep, Visit&& visit) {
#define FLIGHTSIM_VISIT(name) visit(#name, dep.name);
  FLIGHTSIM_DEPARTURE_STATE_NUMBERS(FLIGHTSIM_VISIT)
#undef FLIGHTSIM_VISIT
}

}  // namespace flightsim
