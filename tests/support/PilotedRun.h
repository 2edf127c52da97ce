#pragma once

#include <cstdint>

#include "autopilot/PilotKeys.h"
#include "program/Program.h"
#include "replay/ReplayConsole.h"
#include "sim/Sim.h"
#include "state/RandomSource.h"
#include "support/FakeConsole.h"

namespace flightsim::testing {

// The program's autopilot at the controls of a run on con, the way the
// demo flies it: the autopilot's keys the one part of a ReplayConsole
// (watched unless the options say otherwise), reading con's screen. con is
// asked for each watched pass's key, but a key it gives never takes over:
// the run stops when the autopilot's part ends.
class AutopilotSeat {
 public:
  explicit AutopilotSeat(FakeConsole& con, float approach = 112.8f,
                         const autopilot::FlightPlan& plan = {},
                         autopilot::PilotKeys::Options options = {},
                         ReplayConsole::After after = ReplayConsole::After::stop);
  AutopilotSeat(const AutopilotSeat&) = delete;
  AutopilotSeat& operator=(const AutopilotSeat&) = delete;

  // The console the game calls.
  ReplayConsole& console() { return replay_; }
  autopilot::PilotKeys& pilot() { return pilot_; }

 private:
  autopilot::PilotKeys pilot_;
  ReplayConsole replay_;
};

// The chart of the approach at freq; an exception when there is none.
autopilot::ApproachChart chartFor(float freq);

// A whole run flown by the program's autopilot over a FakeConsole, from a
// seed. The console's cut-off ends a run that loses its way (status 124).
struct PilotedRun {
  explicit PilotedRun(std::uint64_t seed, float approach = 112.8f,
                      const autopilot::FlightPlan& plan = {},
                      autopilot::PilotKeys::Options options = {},
                      ReplayConsole::After after = ReplayConsole::After::stop);

  Ending fly() { return runProgram(sim); }

  FakeConsole con;
  SeededRandom random;
  autopilot::PilotKeys pilot;
  ReplayConsole replay;
  Sim sim;
};

}  // namespace flightsim::testing
