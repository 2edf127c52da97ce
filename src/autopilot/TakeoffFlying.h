#pragma once

#include <array>
#include <string_view>

#include "autopilot/PanelReading.h"
#include "autopilot/Plan.h"

namespace flightsim::autopilot {

// The departure, flown from the departure panel and the runway view: flaps,
// brakes, full thrust, the centre line held by the "*" under the runway,
// rotation, then wheels, flaps and climb thrust.
class TakeoffFlying {
 public:
  explicit TakeoffFlying(const TakeoffPlan& plan) : plan_(plan) {}

  std::string_view key(const DepartureView& v);
  bool airborne() const { return airborne_; }

 private:
  std::string_view holdCentreLine(const DepartureView& v);

  TakeoffPlan plan_;
  bool airborne_ = false;
  // The lever block is blanked late in the roll: what it showed last.
  bool flapsDown_ = false;
  bool brakesReleased_ = false;
  // The mark's columns since the last steering key, newest last.
  std::array<int, 8> marks_{};
  int markCount_ = 0;
};

}  // namespace flightsim::autopilot
