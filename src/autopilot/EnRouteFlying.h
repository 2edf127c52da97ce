#pragma once

#include <cmath>
#include <string_view>

#include "autopilot/Approaches.h"
#include "autopilot/Navigation.h"
#include "autopilot/PanelReading.h"
#include "autopilot/Plan.h"

namespace flightsim::autopilot {

// From the hand-over to the capture of the approach, flown by the Omega
// position and the VOR: tune the station, climb into the winds (far
// approaches) and make good the track to the entry of the intercept line,
// descend, slow down and configure, fly the intercept heading toward the
// gate and, once the marker lamp lights, turn onto the final course with
// the rudder centred.
class EnRouteFlying {
 public:
  EnRouteFlying(const ApproachChart& chart, const FlightPlan& plan, const FlightView& first);

  std::string_view key(const FlightView& v);

  // What it is doing, as the demo's row says it: it descends once the nose
  // is down on the way to the approach height; until then, and level there
  // on the way to the entry, it is en route.
  Leg leg() const { return leg_ == Leg::descent && !descending_ ? Leg::enRoute : leg_; }
  // nm from the middle of the gate, by the Omega readout.
  float gateDistance() const { return gateDistance_; }
  // On the intercept line, slowed and configured, on a heading that takes
  // the aircraft through the middle of the gate, not yet turning, and steady:
  // the rudder centred on the intercept heading, so that a player handed the
  // controls here flies on straight into the gate with no key.
  bool readyForGate() const {
    return leg_ == Leg::intercept && ready_ && steady_ && !turning_ &&
           std::fabs(gateMiss_) <= 0.25f;
  }

  // High enough that the descent begun just before the capture meets the
  // glide path at the outer marker, 1800 feet.
  static constexpr float approachAltitude = 1950;
  static constexpr float cruiseAltitude = 9000;

 private:
  void updateLeg(const FlightView& v, const LineOffset& line, float toEntry);
  float wantedHeading(const FlightView& v, const LineOffset& line, float entryCourse) const;
  bool configured(const FlightView& v) const;

  ApproachChart chart_;
  FlightPlan plan_;
  WindEstimate wind_;
  Leg leg_ = Leg::enRoute;
  bool far_ = false;
  bool turning_ = false;
  bool goingRound_ = false;
  bool gliding_ = false;
  bool ready_ = false;
  // The nose down, above the approach height.
  bool descending_ = false;
  // The rudder centred and the compass on the intercept heading.
  bool steady_ = false;
  float gateDistance_ = 0;
  // nm right of the middle of the gate that the present heading passes.
  float gateMiss_ = 0;
};

}  // namespace flightsim::autopilot
