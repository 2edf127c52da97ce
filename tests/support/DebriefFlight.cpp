#include "support/DebriefFlight.h"

#include "debrief/PassCollector.h"
#include "program/Program.h"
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

DebriefFlight flyForDebrief(const DebriefPlan& plan, std::uint64_t seed,
                            const std::function<void(const ScreenModel&)>& onPass) {
  ScreenTap con;
  con.captureBytes = false;
  con.onPass = onPass;
  debrief::PassCollector collector(con);
  SeededRandom rnd(seed);
  Sim sim(collector, rnd);
  collector.attach(sim);
  FlightPilot pilot(sim, con, plan.flight, plan.takeoff);
  pilot.fly(plan.maxPasses);
  const Ending ending = runProgram(sim);
  return {collector.finish(ending), con.screen};
}

DebriefFlight flyForDebrief(int station, std::uint64_t seed,
                            const std::function<void(const ScreenModel&)>& onPass) {
  DebriefPlan plan;
  plan.flight.station = station;
  return flyForDebrief(plan, seed, onPass);
}

}  // namespace flightsim::testing
