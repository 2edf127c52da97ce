#pragma once

#include <functional>
#include <string>

#include "autopilot/Plan.h"
#include "support/FakeConsole.h"

namespace flightsim::testing {

// The program's autopilot as a test console's key source: each call looks at
// con's screen, as the player sees it at the key read, and gives the
// autopilot's key; a key that opens a prompt leaves the autopilot's answer
// with con. For consoles of tests that must see every key themselves.
std::function<std::string()> autopilotKeys(FakeConsole& con, float approach = 112.8f,
                                           const autopilot::FlightPlan& plan = {});

// con's keys from the autopilot; after maxReads reads the run is cut off.
void flyWithAutopilot(FakeConsole& con, float approach = 112.8f,
                      const autopilot::FlightPlan& plan = {}, int maxReads = 20000);

}  // namespace flightsim::testing
