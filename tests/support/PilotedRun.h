#pragma once

#include <cstdint>

#include "autopilot/AutopilotConsole.h"
#include "program/Program.h"
#include "state/RandomSource.h"
#include "sim/Sim.h"
#include "support/FakeConsole.h"

namespace flightsim::testing {

// A whole run flown by the program's autopilot over a FakeConsole, from a
// seed; the autopilot reads the FakeConsole's screen. The console's cut-off
// ends a run that loses its way (status 124).
struct PilotedRun {
  explicit PilotedRun(std::uint64_t seed, float approach = 112.8f,
                      const autopilot::FlightPlan& plan = {},
                      autopilot::AutopilotConsole::Options options = {});

  Ending fly() { return runProgram(sim); }

  FakeConsole con;
  SeededRandom random;
  autopilot::AutopilotConsole pilot;
  Sim sim;
};

}  // namespace flightsim::testing
