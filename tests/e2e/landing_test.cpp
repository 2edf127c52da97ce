#include <gtest/gtest.h>

#include "program/Program.h"
#include "support/FakeConsole.h"
#include "support/FlightPilot.h"

namespace flightsim {
namespace {

struct Flown {
  Ending ending;
  int capturePass;
  std::string screenRow1;
};

Flown flyWholeRun(std::uint64_t seed, testing::FlightPlan plan) {
  testing::FakeConsole con;
  con.captureBytes = false;
  SeededRandom rnd(seed);
  Sim sim(con, rnd);
  testing::FlightPilot pilot(sim, con, plan);
  pilot.fly();
  Ending e = runProgram(sim);
  return {e, pilot.capturePass(), con.screen.text(1)};
}

TEST(Landing, EveryApproachLandsForSeveralSeeds) {
  for (int station : {0, 2, 5, 7, 8, 15}) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
      testing::FlightPlan plan;
      plan.station = station;
      const Flown f = flyWholeRun(seed, plan);
      EXPECT_EQ(f.ending, Ending::outcome(0))
          << "station " << station << " seed " << seed << " code " << f.ending.code << " kind "
          << static_cast<int>(f.ending.kind) << " capture " << f.capturePass << " " << f.screenRow1;
    }
  }
}

}  // namespace
}  // namespace flightsim
