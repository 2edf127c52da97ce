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
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      testing::FlightPlan plan;
      plan.station = station;
      const Flown f = flyWholeRun(seed, plan);
      EXPECT_EQ(f.ending, Ending::outcome(0))
          << "station " << station << " seed " << seed << " code " << f.ending.code << " kind "
          << static_cast<int>(f.ending.kind) << " capture " << f.capturePass << " " << f.screenRow1;
    }
  }
}

// The en-route part seen from the panel: tuning, the automatic radial, the
// lamp in the gate and the capture.
TEST(Landing, TunesTakesTheRadialSeesTheLampAndCaptures) {
  testing::FakeConsole con;
  con.captureBytes = false;
  SeededRandom rnd(5);
  Sim sim(con, rnd);
  testing::FlightPlan plan;
  plan.station = 0;  // 115.9 MHz, gate radial 238, final course 028
  testing::FlightPilot pilot(sim, con, plan);
  pilot.fly();
  auto pilotKeys = con.keySource;
  bool radialTaken = false;
  bool lampSeen = false;
  bool captured = false;
  float captureAltitude = 0;
  std::string flagAtCapture;
  std::string frozenFlag;
  con.keySource = [&]() -> std::string {
    const FlightState& fs = sim.fs;
    if (fs.clockStep == 3 && !captured) {
      if (fs.vorFlag == "FROM" && fs.vorNeedleCol == 40 && fs.vorRadial != 0) radialTaken = true;
      // The lamp between "> <" under MARKER, as the player sees it.
      if (con.screen.reverseAt(18, 21)) lampSeen = true;
      if (fs.is(Flag::approachMode)) {
        captured = true;
        captureAltitude = fs.altitude;
        flagAtCapture = fs.vorFlag;
        frozenFlag = con.screen.text(13, 39, 4);
      }
    }
    return pilotKeys();
  };
  EXPECT_EQ(runProgram(sim), Ending::outcome(0));
  EXPECT_EQ(con.prompts.front(), "VOR FREQ ");
  EXPECT_TRUE(radialTaken);
  EXPECT_TRUE(lampSeen);
  EXPECT_TRUE(captured);
  EXPECT_LE(captureAltitude, 4000);
  // The capture pass sets the receiver out; the panel keeps what it showed.
  EXPECT_EQ(flagAtCapture, "OUT ");
  EXPECT_EQ(frozenFlag, "FROM");
  EXPECT_EQ(sim.fs.finalCourse, 28);
}

}  // namespace
}  // namespace flightsim
