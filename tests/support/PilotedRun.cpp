/*
 * Seats the autopilot as a part of a ReplayConsole laid over a FakeConsole, either on a console
 * the test owns or in a self-contained run with its own Sim.
 */
#include "support/PilotedRun.h"

#include <stdexcept>

namespace flightsim::testing {
namespace {

FakeConsole& quiet(FakeConsole& con) {
  con.captureBytes = false;
  // Read 20001 interrupts the run.
  con.maxReads = 20000;
  return con;
}

ReplayConsole& flownBy(ReplayConsole& replay, KeySource& part) {
  replay.addPart(part);
  return replay;
}

}  // namespace

autopilot::ApproachChart chartFor(float freq) {
  const auto chart = autopilot::approachFor(freq);
  if (!chart) throw std::invalid_argument("no approach at that frequency");
  return *chart;
}

AutopilotSeat::AutopilotSeat(FakeConsole& con, float approach, const autopilot::FlightPlan& plan,
                             autopilot::PilotKeys::Options options, ReplayConsole::After after)
    : pilot_(chartFor(approach), plan, options), replay_(con, con.screen, after) {
  replay_.addPart(pilot_);
}

// Members are built in declaration order, so quiet sets up con when replay is made, and flownBy
// adds the pilot before the Sim receives the console.
PilotedRun::PilotedRun(std::uint64_t seed, float approach, const autopilot::FlightPlan& plan,
                       autopilot::PilotKeys::Options options, ReplayConsole::After after)
    : random(seed),
      pilot(chartFor(approach), plan, options),
      replay(quiet(con), con.screen, after),
      sim(flownBy(replay, pilot), random) {}

}  // namespace flightsim::testing
