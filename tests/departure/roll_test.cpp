/*
 * Drives the take-off roll pass by pass and checks where it leads: on down the runway, into a
 * failure, or into lift-off and the first climb-out passes. Tests of behaviour over time call
 * runDeparturePass, which moves the clock, computes and draws. Tests of exact limits set distance,
 * speed and pitch by hand and then take a step in which no time passes, because any movement would
 * shift the values under test. State lives in sim.fs and sim.dep and carries over from one pass to
 * the next, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "departure/DepartureLoop.h"
#include "departure/DepartureStart.h"
#include "departure/RunwayView.h"
#include "departure/TakeoffRoll.h"
#include "support/DepartureFixture.h"
#include "support/FakeConsole.h"
#include "support/Golden.h"
#include "support/ScriptedRandom.h"

namespace flightsim {
namespace {

using testing::expectGolden;
using testing::FakeConsole;
using testing::ScriptedRandom;
using Next = DeparturePass::Next;

struct Roll : testing::DepartureFixture {
  Roll() : DepartureFixture(0.75f, {0.0f}) {}  // driftSign +1; drifts add nothing
  // The roll set up on an earlier pass, brakes released.
  void rolling() {
    // Releasing the brakes is not enough by itself: rollStarted becomes 1 in the course of the
    // pass. A failed ASSERT in this helper leaves only the helper, and the calling test runs on.
    sim.dep.brakesReleased = 1;
    sim.dep.brakeRow = 13;
    runDeparturePass(sim, false);
    ASSERT_EQ(sim.dep.rollStarted, 1);
  }
  // One departureStep with no time passing: the roll moves nothing, so the
  // tests below it see exactly the values set.
  DeparturePass frozenStep() {
    // Elapsed time is the clock less prevClockSec, so equal values give 0. Setting lastDriftSec to
    // now keeps the 18-second heading drift from falling due.
    sim.fs.prevClockSec = sim.fs.clockSec;
    sim.dep.lastDriftSec = sim.fs.clockSec;
    return showDepartureStep(sim, departureStep(sim.fs, sim.dep, sim.tables, sim.random));
  }
};

TEST_F(Roll, FullThrustFromBrakeReleaseReaches150KnotsOnPass53) {
  sim.dep.brakesReleased = 1;
  sim.fs.thrustLever = 1;
  const float start = sim.fs.clockSec;
  int pass = 0;
  // The cap of 100 passes turns a roll that never reaches 150 knots into a failed check instead of
  // an endless loop.
  while (sim.fs.airspeed < 150 && pass < 100) {
    ++pass;
    ASSERT_EQ(runDeparturePass(sim, true).next, Next::fullPass) << pass;
  }
  EXPECT_EQ(pass, 53);
  // 53 steps of 1.19921875 s make 63.56 s, which is why the tolerance has to be 0.05.
  EXPECT_NEAR(sim.fs.clockSec - start, 63.6f, 0.05f);
  EXPECT_NEAR(sim.dep.rollDistFt, 8136, 1);
  EXPECT_NEAR(sim.fs.airspeed, 151.3f, 0.1f);
  // Segments are 2500 ft long, so 8136 ft lies in the fourth, which runs from 7500 to 10000.
  EXPECT_EQ(sim.dep.runwaySegment, 4);
}

TEST_F(Roll, FirstHeadingDriftComesSixteenPassesAfterTheRollStarts) {
  // A console, random source and Sim of its own are needed because the fixture scripts drifts of
  // 0, which would leave the heading unchanged.
  FakeConsole f2;
  ScriptedRandom r2{0.75f, {0.5f, 0.25f}};
  Sim s{f2, r2};
  departureStartUp(s);
  s.dep.brakesReleased = 1;
  runDeparturePass(s, true);  // the roll starts on this pass
  int after = 0;
  while (r2.draws == 0 && after < 40) {
    ++after;
    runDeparturePass(s, true);
  }
  // 15 steps of 1.19921875 s are 17.99 s, one short of 18.
  EXPECT_EQ(after, 16);
  // The drawn number is added to the heading in degrees: 75 + 0.5 gives 75.5, and the second draw
  // of 0.25 then gives 75.75.
  EXPECT_EQ(s.fs.heading, 75.5f);
  // The next drift waits another 18 seconds.
  for (int i = 0; i < 15; ++i) runDeparturePass(s, true);
  EXPECT_EQ(r2.draws, 1u);
  runDeparturePass(s, true);
  EXPECT_EQ(r2.draws, 2u);
  EXPECT_EQ(s.fs.heading, 75.75f);
}

TEST_F(Roll, BrakesSetBurnFuelAndMoveNothing) {
  const float fuel = sim.fs.fuelLbs;
  for (int i = 0; i < 100; ++i) ASSERT_EQ(runDeparturePass(sim, false).next, Next::shortPass);
  // That is about 48 lb a pass, or 40 lb a second over some 120 seconds.
  EXPECT_NEAR(fuel - sim.fs.fuelLbs, 4800, 5);
  EXPECT_EQ(sim.fs.fuelPct, sim.fs.fuelLbs / 3120);
  EXPECT_EQ(sim.fs.airspeed, 0);
  EXPECT_EQ(sim.fs.heading, 75);
  EXPECT_EQ(sim.dep.rollDistFt, 0);
  EXPECT_EQ(sim.dep.lateralFt, 0);
  EXPECT_EQ(sim.dep.rollStarted, 0);
  EXPECT_EQ(sim.dep.markerCol, 40);
  // With the brakes set no drift is drawn, so waiting does not use up the random sequence.
  EXPECT_EQ(random.draws, 0u);
}

TEST_F(Roll, FuelNeverGoesBelowEmpty) {
  // One pass burns about 48 lb, so 10 lb would end near -38 without a floor at 0. The second pass
  // checks that an empty tank stays at 0.
  sim.fs.fuelLbs = 10;
  runDeparturePass(sim, false);
  EXPECT_EQ(sim.fs.fuelLbs, 0);
  EXPECT_EQ(sim.fs.fuelPct, 0);
  runDeparturePass(sim, false);
  EXPECT_EQ(sim.fs.fuelLbs, 0);
  EXPECT_EQ(fake.screen.text(1, 0, 6), "     0");
}

TEST_F(Roll, RunwayLimitsAreInclusive) {
  struct Case {
    const char* what;
    float along, lateral;
    float failure;
  };
  // nextafter gives the very next float above each limit, so a comparison written with >= in place
  // of >, or one with a tolerance, fails one of the cases.
  const float over = std::nextafter(10500.0f, 2e4f);
  const float wide = std::nextafter(100.0f, 200.0f);
  const Case cases[] = {
      {"end exactly", 10500, 0, 0},
      {"just past the end", over, 0, 2},
      {"right edge exactly", 5000, 100, 0},
      {"left edge exactly", 5000, -100, 0},
      {"just right of it", 5000, wide, 2},
      {"just left of it", 5000, -wide, 2},
      {"past the end and off the side", over, -wide, 2},
  };
  for (const Case& c : cases) {
    // Each case starts over, since a failure recorded by one case would otherwise still be set in
    // the next.
    SetUp();
    rolling();
    sim.dep.rollDistFt = c.along;
    sim.dep.lateralFt = c.lateral;
    const DeparturePass p = frozenStep();
    EXPECT_EQ(sim.dep.takeoffFailure, c.failure) << c.what;
    if (c.failure == 0) {
      EXPECT_EQ(p.next, Next::fullPass) << c.what;
    } else {
      EXPECT_EQ(p.next, Next::ended) << c.what;
      EXPECT_EQ(p.ending, Ending::takeoffFailure(2)) << c.what;
    }
  }
}

TEST_F(Roll, RotationNeedsSpeedPitchTenAndFlaps) {
  struct Case {
    const char* what;
    float knots, pitch, flaps;
    Next next;
    float failure, altitude;
  };
  const Case cases[] = {
      {"150 knots, pitch 10, flaps down: lift-off", 150, 10, 1, Next::fullPass, 0, 25},
      {"149.9 knots: tail strike", 149.9f, 10, 1, Next::ended, 1, 0},
      {"pitch 20 at speed: tail strike", 200, 20, 1, Next::ended, 1, 0},
      {"pitch 20 slow: tail strike", 60, 20, 1, Next::ended, 1, 0},
      {"flaps up: keeps rolling", 150, 10, 0, Next::fullPass, 0, 0},
      {"nose down level: keeps rolling", 160, 0, 1, Next::fullPass, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    rolling();
    // Airspeed in knots is rollSpeed times 0.5907442, and the step works it out anew. Speed is
    // therefore set through rollSpeed, about 253.9 for 150 knots.
    sim.dep.rollSpeed = c.knots / 0.5907442f;
    sim.fs.pitch = c.pitch;
    sim.dep.flapsLowered = c.flaps;
    sim.dep.rollDistFt = 6000;
    const DeparturePass p = frozenStep();
    ASSERT_NEAR(sim.fs.airspeed, c.knots, 1e-4f) << c.what;
    // Next to the 150-knot threshold the speed must come back exactly: a result one rounding step
    // below 150 would turn the lift-off case into a tail strike.
    if (c.knots == 150 || c.knots == 149.9f) {
      ASSERT_EQ(sim.fs.airspeed, c.knots) << c.what;
    }
    EXPECT_EQ(p.next, c.next) << c.what;
    EXPECT_EQ(sim.dep.takeoffFailure, c.failure) << c.what;
    EXPECT_EQ(sim.fs.altitude, c.altitude) << c.what;
    // Even the lift-off case leaves airborne at 0. That step only sets the altitude to 25, and the
    // following pass makes the transition.
    EXPECT_EQ(sim.dep.airborne, 0) << c.what;
  }
}

TEST_F(Roll, FlapsUpAtRotationRollsOnUntilTheRunwayEnds) {
  sim.dep.brakesReleased = 1;
  sim.fs.thrustLever = 1;
  DeparturePass p;
  int passes = 0;
  do {
    // The pitch is raised only once 150 knots are reached, since pitch 10 at a lower speed could
    // end the run as a tail strike.
    if (sim.fs.airspeed >= 150) sim.fs.pitch = 10;
    p = runDeparturePass(sim, true);
    ASSERT_EQ(sim.fs.altitude, 0);
  } while (p.next == Next::fullPass && ++passes < 200);
  EXPECT_EQ(p.ending, Ending::takeoffFailure(2));
  EXPECT_GT(sim.dep.rollDistFt, 10500);
}

TEST_F(Roll, LiftOffThenTransitionPassClearsTheViewAndSweepsTheHorizon) {
  rolling();
  sim.fs.thrustLever = 1;
  sim.dep.flapsLowered = 1;
  sim.fs.flapsRow = 13;
  sim.dep.rollSpeed = 150 / 0.5907442f;
  sim.dep.rollDistFt = 6000;
  sim.fs.pitch = 10;
  sim.fs.pitchRow = 1;
  sim.dep.lateralFt = 20;  // marker at column 47
  ASSERT_EQ(runDeparturePass(sim, true).next, Next::fullPass);
  EXPECT_EQ(sim.fs.altitude, 25);
  EXPECT_EQ(sim.dep.airborne, 0);
  EXPECT_GT(sim.fs.vertSpeed, 0);
  const float dist = sim.dep.rollDistFt;
  const float speed = sim.fs.airspeed;

  // The altitude of 25 left by the pass before makes this one the transition. It still takes a
  // roll step, so distance and speed grow, and it asks for a short pass from here on.
  ASSERT_EQ(runDeparturePass(sim, true).next, Next::shortPass);
  EXPECT_EQ(sim.dep.airborne, 1);
  EXPECT_GT(sim.dep.rollDistFt, dist);  // one more roll step
  EXPECT_GT(sim.fs.airspeed, speed);
  EXPECT_GT(sim.fs.altitude, 25);
  EXPECT_EQ(sim.dep.horizonRow, 20);
  // Columns 0 to 58 are the outside view; the lever block begins at column 59.
  for (int r = 9; r <= 21; ++r) EXPECT_EQ(fake.screen.text(r, 0, 59), std::string(59, ' ')) << r;
  EXPECT_EQ(fake.screen.text(22), std::string(80, '_'));
  EXPECT_EQ(fake.screen.text(23), "");
  expectGolden(fake.screen, "takeoff_liftoff");

  // The first climb-out pass: the marker stays gone, the lever block is back.
  ASSERT_EQ(runDeparturePass(sim, false).next, Next::shortPass);
  EXPECT_EQ(sim.dep.climbOut, 1);
  EXPECT_EQ(fake.screen.text(23), "");
  EXPECT_EQ(fake.screen.text(10, 59, 21), "FLAPS   WHEELS  BRAKE");
}

// The steps compute; each names the pictures it changed for the pass to
// show: the sweep on the transition pass, the lever labels on the first
// climb-out pass, nothing on the others.
TEST_F(Roll, EachStepNamesThePicturesItChanged) {
  using Step = DepartureStep::Next;
  rolling();
  sim.dep.flapsLowered = 1;
  sim.dep.rollSpeed = 150 / 0.5907442f;
  sim.dep.rollDistFt = 6000;
  sim.fs.pitch = 10;
  struct Expected {
    const char* pass;
    Step next;
    bool sweep, labels;
  };
  const Expected expected[] = {
      {"lift-off", Step::fullPass, false, false},
      {"transition", Step::shortPass, true, false},
      {"first climb-out", Step::shortPass, false, true},
      {"climb-out", Step::shortPass, false, false},
  };
  for (const Expected& e : expected) {
    // departureStep is called directly here, so the clock is moved on by hand. The rows must stay
    // in this order, because each step starts from the state the previous one left.
    sim.fs.clockSec = sim.fs.clockSec + sim.fs.clockStep;
    const DepartureStep step = departureStep(sim.fs, sim.dep, sim.tables, sim.random);
    EXPECT_EQ(step.next, e.next) << e.pass;
    EXPECT_EQ(step.liftOffSweep, e.sweep) << e.pass;
    EXPECT_EQ(step.leverBlockBack, e.labels) << e.pass;
  }
}

TEST_F(Roll, MarkerColumnFollowsTheLateralOffset) {
  struct Case {
    float lateral;
    float col;
  };
  // The column is 40 + 0.35 x lateral, rounded down and held within 0 to 79. So -2.9 gives 38.985
  // and column 38, while 200 gives 110 and column 79.
  const Case cases[] = {{0, 40},    {100, 75},   {-100, 5}, {-0.1f, 39},
                        {2.9f, 41}, {-2.9f, 38}, {200, 79}, {-200, 0}};
  for (const Case& c : cases) {
    sim.dep.lateralFt = c.lateral;
    sim.fs.dt = 0;
    rollStep(sim.fs, sim.dep, sim.random);
    EXPECT_EQ(sim.dep.markerCol, c.col) << c.lateral;
  }
}

TEST_F(Roll, SegmentsAdvanceAt2500FeetAndNeverGoBack) {
  struct Case {
    float along;
    float segment, pos;
  };
  // The position is the whole feet rolled less 2500 for each segment already passed. 2500.5 counts
  // as 2500 and stays in segment 1, while 2501 moves to segment 2 at 1. The last row goes back to
  // 9000 and keeps segment 5, giving 9000 - 10000 = -1000. The cases share one state, so their
  // order matters.
  const Case cases[] = {{0, 1, 0},       {2500, 1, 2500}, {2500.5f, 1, 2500}, {2501, 2, 1},
                        {7500, 3, 2500}, {7501, 4, 1},    {10001, 5, 1},      {9000, 5, -1000}};
  sim.dep.runwaySegment = 1;
  for (const Case& c : cases) {
    sim.dep.rollDistFt = c.along;
    sim.fs.dt = 0;
    rollStep(sim.fs, sim.dep, sim.random);
    EXPECT_EQ(sim.dep.runwaySegment, c.segment) << c.along;
    EXPECT_EQ(sim.dep.segmentPosFt, c.pos) << c.along;
  }
}

TEST_F(Roll, RollingBackwardsKeepsTheStripeWithinTheTable) {
  rolling();
  sim.dep.runwaySegment = 2;
  // This is 100 ft into segment 2. Heading 255 is the opposite of the runway's 75, so five passes
  // at this speed carry the position below 0.
  sim.dep.rollDistFt = 2600;
  sim.dep.rollSpeed = 50;
  sim.fs.heading = 255;  // facing back down the runway
  for (int i = 0; i < 5; ++i) ASSERT_EQ(runDeparturePass(sim, true).next, Next::fullPass);
  EXPECT_LT(sim.dep.segmentPosFt, 0);
  EXPECT_EQ(sim.dep.runwaySegment, 2);
  // A negative position gives the same stripe as position 0, the first entry of the table.
  EXPECT_EQ(sim.dep.stripeRow, 10);
  EXPECT_EQ(sim.dep.stripeCol, 37);
  EXPECT_EQ(sim.dep.stripeText, "______");
  // Far behind the start point too.
  sim.dep.segmentPosFt = -1e9f;
  updateRunwayGeometry(sim.dep, sim.tables);
  EXPECT_EQ(sim.dep.stripeRow, 10);
  // NaN fails every ordered comparison and has no defined conversion to an integer, so it must be
  // caught before it becomes a table index. It too ends at the first entry.
  sim.dep.segmentPosFt = std::nanf("");
  updateRunwayGeometry(sim.dep, sim.tables);
  EXPECT_EQ(sim.dep.stripeRow, 10);
}

}  // namespace
}  // namespace flightsim
