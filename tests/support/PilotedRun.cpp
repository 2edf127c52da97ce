#include "support/PilotedRun.h"

#include <stdexcept>

namespace flightsim::testing {
namespace {

autopilot::ApproachChart chartFor(float freq) {
  const auto chart = autopilot::approachFor(freq);
  if (!chart) throw std::invalid_argument("no approach at that frequency");
  return *chart;
}

FakeConsole& quiet(FakeConsole& con) {
  con.captureBytes = false;
  con.maxReads = 20000;
  return con;
}

autopilot::AutopilotConsole::Options reading(autopilot::AutopilotConsole::Options o,
                                             const FakeConsole& con) {
  if (!o.unseen) o.otherScreen = &con.screen;
  return o;
}

}  // namespace

PilotedRun::PilotedRun(std::uint64_t seed, float approach, const autopilot::FlightPlan& plan,
                       autopilot::AutopilotConsole::Options options)
    : random(seed),
      pilot(quiet(con), chartFor(approach), plan, reading(options, con)),
      sim(pilot, random) {}

}  // namespace flightsim::testing
