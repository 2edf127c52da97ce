#pragma once

#include <string_view>

#include "autopilot/IlsTracker.h"
#include "autopilot/PanelReading.h"
#include "autopilot/Plan.h"

namespace flightsim::autopilot {

// The approach from the capture on: down the glide path and along the
// localizer against the crosswind, the flare, the touchdown and the stop
// with reverse thrust.
class FinalFlying {
 public:
  // Built on the first pass of the approach.
  FinalFlying(float finalCourse, const FlightPlan& plan);

  std::string_view key(const FlightView& v);

  bool onGround() const { return onGround_; }
  const IlsTracker& tracker() const { return ils_; }
  // Reads since the capture: 0 on the first pass of the approach.
  int reads() const { return reads_; }

 private:
  std::string_view lateralKey(const FlightView& v);
  std::string_view verticalKey(const FlightView& v) const;
  bool nearFlare(const FlightView& v) const;

  float finalCourse_;
  FlightPlan plan_;
  IlsTracker ils_;
  int reads_ = -1;
  bool flareSet_ = false;
  bool onGround_ = false;
  bool lateralUrgent_ = false;
};

}  // namespace flightsim::autopilot
