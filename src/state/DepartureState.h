#pragma once

#include <string>

namespace flightsim {

// The departure phase's own fields; its six flags hold 0 or 1.
struct DepartureState {
  float brakesReleased = 0;
  float flapsLowered = 0;
  float rollStarted = 0;
  float leverBlockHidden = 0;
  float climbOut = 0;
  float airborne = 0;

  float driftSign = 0;
  float markerCol = 0;
  float markerColPrev = 0;
  float horizonRow = 0;
  float brakeRow = 0;
  float takeoffFailure = 0;

  float rollAccel = 0;
  float rollSpeed = 0;
  float rollDistFt = 0;
  float lateralFt = 0;
  float lastDriftSec = 0;
  float runwaySegment = 0;
  float segmentPosFt = 0;

  float stripeRow = 0;
  float stripeCol = 0;
  std::string stripeText;
  float stripeLen = 0;
  float prevStripeRow = 0;
  float prevStripeCol = 0;
  float prevStripeLen = 0;
};

}  // namespace flightsim
