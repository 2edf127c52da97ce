#pragma once

#include <string>

#include "sim/Sim.h"
#include "support/FakeConsole.h"

namespace flightsim::testing {

// What the pilot does; the defaults fly a clean takeoff and climb-out.
struct TakeoffPlan {
  bool lowerFlaps = true;
  // The nose comes up (one "8") once the shown airspeed reaches this.
  float rotateAtKnots = 150;
  // Pressed on every rolling pass above 50 knots before the rotation, e.g.
  // "6" to steer off the runway; empty for none.
  std::string steerKey;
  // Steers against the heading drift to stay near the centre line.
  bool holdCentreLine = true;
  bool raiseWheels = true;
  bool raiseFlaps = true;
  bool reduceThrust = true;
};

// A scripted pilot for in-process runs: on each key read it looks at the
// state and presses the key the plan calls for, or none.
class TakeoffPilot {
 public:
  explicit TakeoffPilot(const Sim& sim, TakeoffPlan plan = {}) : sim_(sim), plan_(plan) {}

  std::string nextKey();

  // Makes the pilot the console's key source. After maxPasses reads the run
  // is interrupted (status 124), so a run that never ends fails instead of
  // hanging.
  void fly(FakeConsole& console, int maxPasses = 2000);

  int keysPressed() const { return pressed_; }

 private:
  std::string press(const char* key);

  const Sim& sim_;
  TakeoffPlan plan_;
  int pressed_ = 0;
};

}  // namespace flightsim::testing
