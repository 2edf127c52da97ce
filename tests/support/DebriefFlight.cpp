#include "support/DebriefFlight.h"

#include <stdexcept>

#include "autopilot/Approaches.h"
#include "autopilot/AutopilotConsole.h"
#include "debrief/PassCollector.h"
#include "flight/NavDatabase.h"
#include "program/Program.h"
#include "state/RandomSource.h"
#include "support/FakeConsole.h"

namespace flightsim::testing {
namespace {

// Shows the screen to the caller at each key read, before the key is given.
class ScreenTap : public FakeConsole {
 public:
  std::function<void(const ScreenModel&)> onPass;
  std::string readKey() override {
    if (onPass) onPass(screen);
    return FakeConsole::readKey();
  }
};

}  // namespace

float stationFrequency(int station) {
  Tables t;
  fillNavStations(t);
  return t.navStations.at(static_cast<std::size_t>(station)).navFreq;
}

DebriefFlight flyForDebrief(const DebriefPlan& plan, std::uint64_t seed,
                            const std::function<void(const ScreenModel&)>& onPass) {
  const auto chart = autopilot::approachFor(plan.approach);
  if (!chart) throw std::invalid_argument("no approach at that frequency");
  ScreenTap con;
  con.captureBytes = false;
  con.onPass = onPass;
  con.maxReads = plan.maxPasses;
  autopilot::AutopilotConsole::Options options;
  options.otherScreen = &con.screen;
  autopilot::AutopilotConsole pilot(con, *chart, plan.flight, options);
  debrief::PassCollector collector(pilot);
  SeededRandom rnd(seed);
  Sim sim(collector, rnd);
  collector.attach(sim);
  const Ending ending = runProgram(sim);
  return {collector.finish(ending), con.screen};
}

DebriefFlight flyForDebrief(int station, std::uint64_t seed,
                            const std::function<void(const ScreenModel&)>& onPass) {
  DebriefPlan plan;
  plan.approach = stationFrequency(station);
  return flyForDebrief(plan, seed, onPass);
}

}  // namespace flightsim::testing
