#include <gtest/gtest.h>

#include "departure/DepartureStart.h"
#include "state/RandomSource.h"
#include "support/FakeConsole.h"
#include "support/Golden.h"
#include "support/PilotedRun.h"
#include "support/ScriptedRandom.h"

namespace flightsim {
namespace {

using autopilot::TakeoffPlan;
using testing::expectGolden;
using testing::FakeConsole;
using testing::ScriptedRandom;

autopilot::FlightPlan planFor(FakeConsole& fake, const TakeoffPlan& takeoff) {
  autopilot::FlightPlan plan;
  plan.takeoff = takeoff;
  fake.maxReads = 2000;
  return plan;
}

struct Flown {
  std::optional<Ending> ending;
  int passes;
};

// A whole departure, briefing to its end, flown by the autopilot.
struct Takeoff : ::testing::Test {
  FakeConsole fake;
  ScriptedRandom random{0.75f, {0.6f, 0.3f, 0.9f, 0.1f}};
  std::optional<testing::AutopilotSeat> pilot;
  std::optional<Sim> sim;

  Flown fly(TakeoffPlan plan = {}) {
    pilot.emplace(fake, 112.8f, planFor(fake, plan));
    sim.emplace(pilot->console(), random);
    auto ending = departureStart(*sim);
    return {ending, fake.reads};
  }
};

TEST_F(Takeoff, CleanTakeoffHandsOverToTheFlightPhase) {
  const Flown f = fly();
  EXPECT_FALSE(f.ending.has_value()) << static_cast<int>(f.ending->kind) << " " << f.ending->code;
  EXPECT_EQ(sim->fs.gearRow, 11);
  EXPECT_EQ(sim->fs.flapsRow, 11);
  EXPECT_EQ(sim->fs.thrustLever, 4);
  EXPECT_GT(sim->fs.altitude, 1800);
  EXPECT_EQ(sim->dep.takeoffFailure, 0);
  EXPECT_GT(sim->dep.rollDistFt, 7500);
  EXPECT_LT(sim->dep.rollDistFt, 10500);
  EXPECT_GE(random.draws, 3u);  // the drift drew numbers during the roll
  EXPECT_LT(f.passes, 150);
  EXPECT_EQ(fake.screen.text(22), std::string(80, '_'));
}

TEST_F(Takeoff, RotatingTooEarlyStrikesTheTail) {
  TakeoffPlan plan;
  plan.rotateAtKnots = 120;
  const Flown f = fly(plan);
  ASSERT_TRUE(f.ending.has_value());
  EXPECT_EQ(*f.ending, Ending::takeoffFailure(1));
  expectGolden(fake.screen, "takeoff_tail_strike");
}

TEST_F(Takeoff, SteeringOffTheRunwayVeersIntoTheLights) {
  TakeoffPlan plan;
  plan.steerKey = "6";
  const Flown f = fly(plan);
  ASSERT_TRUE(f.ending.has_value());
  EXPECT_EQ(*f.ending, Ending::takeoffFailure(2));
  EXPECT_GT(sim->dep.lateralFt, 100);
  EXPECT_LE(sim->dep.rollDistFt, 10500);
  expectGolden(fake.screen, "takeoff_veer_off");
}

TEST_F(Takeoff, WithoutFlapsTheAircraftRunsOutOfRunway) {
  TakeoffPlan plan;
  plan.lowerFlaps = false;
  const Flown f = fly(plan);
  ASSERT_TRUE(f.ending.has_value());
  EXPECT_EQ(*f.ending, Ending::takeoffFailure(2));
  EXPECT_EQ(sim->fs.pitch, 10);
  EXPECT_EQ(sim->fs.altitude, 0);
  EXPECT_GT(sim->dep.rollDistFt, 10500);
  EXPECT_EQ(fake.screen.text(17, 0, 30), "YOU FORGOT TO LOWER THE FLAPS.");
}

TEST_F(Takeoff, NeverRaisingTheWheelsAbortsAt1200Feet) {
  TakeoffPlan plan;
  plan.raiseWheels = false;
  const Flown f = fly(plan);
  ASSERT_TRUE(f.ending.has_value());
  EXPECT_EQ(*f.ending, Ending::trimAbort());
  EXPECT_GE(sim->fs.altitude, 1200);
  expectGolden(fake.screen, "abort_report");
  // Two line ends on row 23 scrolled the report up by two rows; the long
  // line wrapped onto the next row.
  EXPECT_EQ(fake.screen.text(10), "***** FLIGHT ABORTED ********");
  EXPECT_EQ(fake.screen.text(14),
            "THE PROPER TRIM SEQUENCE, WHICH MUST BE COMPLETED BELOW 1200 FEET, IS AS FOLLOWS");
  EXPECT_EQ(fake.screen.text(15), " :");
  EXPECT_EQ(fake.screen.text(16), "CETTE MANEUVRE CONSISTE EN:");
  EXPECT_EQ(fake.screen.text(22), "--------- END OF PROGRAM ------------------");
  EXPECT_EQ(fake.screen.text(23), "");
}

// The seed decides the drift (its side from the source's starting value, its
// size from the draws): flown by the same autopilot, the same seed sends the
// same bytes and another seed different ones.
TEST(TakeoffSeed, SameSeedSendsTheSameBytesAnotherSeedDiffers) {
  auto departureBytes = [](std::uint64_t seed) {
    FakeConsole fake;
    SeededRandom random(seed);
    testing::AutopilotSeat pilot(fake, 112.8f, planFor(fake, {}));
    Sim sim{pilot.console(), random};
    const auto ending = departureStart(sim);
    EXPECT_FALSE(ending.has_value()) << "seed " << seed;  // handed over to the flight
    return fake.bytes;
  };
  const std::string first = departureBytes(7);
  EXPECT_EQ(departureBytes(7), first);
  EXPECT_NE(departureBytes(8), first);
  EXPECT_NE(departureBytes(9), first);
}

TEST_F(Takeoff, ARunThatNeverEndsIsCutOff) {
  // Brakes never released: the departure would wait for ever.
  fake.maxReads = 50;
  Sim idle{fake, random};
  const auto ending = departureStart(idle);
  ASSERT_TRUE(ending.has_value());
  EXPECT_EQ(*ending, Ending::interrupted(124));
  EXPECT_EQ(idle.dep.brakesReleased, 0);
  EXPECT_EQ(fake.reads, 51);
}

}  // namespace
}  // namespace flightsim
