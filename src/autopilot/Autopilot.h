#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "autopilot/Approaches.h"
#include "autopilot/EnRouteFlying.h"
#include "autopilot/FinalFlying.h"
#include "autopilot/PanelReading.h"
#include "autopilot/Plan.h"
#include "autopilot/TakeoffFlying.h"
#include "terminal/ScreenModel.h"

namespace flightsim::autopilot {

// Flies the whole run as a player does: at each key read it looks at the
// screen, the panel as drawn, and picks at most one key, or the answer to
// type at the prompt its key opened. It never sees the state behind the
// picture.
class Autopilot {
 public:
  Autopilot(const ApproachChart& chart, const FlightPlan& plan);

  // One key read: takes in what the screen shows and decides this pass's key.
  void look(const ScreenModel& screen);
  // The key decided by the last look, "" for none.
  std::string_view key() const { return key_; }
  // The number to type at the prompt the last key opened, before Enter;
  // "" (nothing to type: the entry is cancelled) at any other.
  std::string answer(std::string_view prompt) const;

  Leg leg() const { return leg_; }
  // nm from the middle of the gate, while flying toward it.
  std::optional<float> gateDistance() const;
  bool captured() const { return final_.has_value(); }
  // Whether the last look found the aircraft at the practice point.
  bool at(PracticePoint point) const;

  const ApproachChart& chart() const { return chart_; }
  // The estimates of the approach, once captured.
  const IlsTracker* tracker() const { return final_ ? &final_->tracker() : nullptr; }

 private:
  ApproachChart chart_;
  FlightPlan plan_;
  TakeoffFlying takeoff_;
  std::optional<EnRouteFlying> enRoute_;
  std::optional<FinalFlying> final_;
  Leg leg_ = Leg::takeoff;
  std::string_view key_;
};

}  // namespace flightsim::autopilot
