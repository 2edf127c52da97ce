/*
 * Checks how a departure ends: the failure reports on screen, the speed gained by cleaning up in
 * the climb, the trim abort at 1200 feet and the hand-over to the flight above 1800. The fixture
 * skips the roll and writes the state of a run-out or a climb straight into sim. Failure tests
 * then call reportTakeoffFailure alone, while climb tests take one computed step or run whole
 * passes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "departure/DepartureLoop.h"
#include "departure/DepartureStart.h"
#include "departure/TakeoffEnd.h"
#include "departure/TakeoffRoll.h"
#include "reports/TakeoffReports.h"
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

struct TakeoffEnd : testing::DepartureFixture {
  TakeoffEnd() : DepartureFixture(0.75f) {}
  // The end of the runway in view, as a run-out finds it.
  void runOut(float rollDistFt, float flaps) {
    sim.dep.rollStarted = 1;
    sim.dep.brakesReleased = 1;
    sim.dep.flapsLowered = flaps;
    sim.dep.rollDistFt = rollDistFt;
    // Code 2 covers both the overrun and the veer-off. The report tells them apart by rollDistFt,
    // so callers pick the text through the distance they pass in.
    sim.dep.takeoffFailure = 2;
  }
  // Airborne, on a climb-out pass after the first.
  void climbing(float altitude, float gearRow, float flapsRow, float thrust) {
    sim.dep.airborne = 1;
    // The first climb-out pass behaves differently, so it is marked as already done.
    sim.dep.climbOut = 1;
    sim.dep.flapsLowered = 1;
    sim.fs.altitude = altitude;
    sim.fs.gearRow = gearRow;
    sim.fs.flapsRow = flapsRow;
    sim.fs.thrustLever = thrust;
    sim.fs.pitch = 10;
    sim.fs.airspeed = 160;
    // A step called directly does not wait for the clock, so the 1.2 seconds it is to climb for
    // are put in here.
    sim.fs.clockSec = sim.fs.prevClockSec + 1.2f;
  }
};

TEST_F(TakeoffEnd, RunOutReportsTheOverrunWithOneBlankEachSide) {
  // 10537.6 is 37.6 ft past the 10500 ft runway, and the report drops the fraction.
  runOut(10537.6f, 1);
  EXPECT_EQ(reportTakeoffFailure(sim), Ending::takeoffFailure(2));
  expectGolden(fake.screen, "takeoff_runout_flaps");
  EXPECT_EQ(fake.screen.text(10, 29, 24), "***  TAKEOFF FAILED  ***");
  EXPECT_EQ(fake.screen.text(13, 0, 55), "YOU RAN OUT OF RUNWAY. AS A RESULT YOU ROLLED INTO THE ");
  EXPECT_EQ(fake.screen.text(14, 0, 54), "MARSHLANDS LOCATED 37 FEET PAST THE END OF THE RUNWAY.");
  // Row 17 holds the flaps reminder when the flaps were left up; here they are down, so it stays
  // blank.
  EXPECT_EQ(fake.screen.text(17, 0, 30), std::string(30, ' '));
  EXPECT_EQ(fake.screen.text(19, 34, 14), "END OF PROGRAM");
  EXPECT_FALSE(fake.screen.reverseAt(19, 34));
  EXPECT_TRUE(fake.screen.reverseAt(19, 33));
  // A column step of 79 visits just columns 0 and 79, the two edges of the frame.
  for (int r = 10; r <= 22; ++r)
    for (int c = 0; c < 80; c += 79) EXPECT_TRUE(fake.screen.reverseAt(r, c)) << r << "," << c;
  EXPECT_TRUE(fake.screen.reverseAt(14, 20));
}

TEST_F(TakeoffEnd, RunOutWithoutFlapsAddsTheFlapsLines) {
  runOut(10537.6f, 0);
  EXPECT_EQ(reportTakeoffFailure(sim), Ending::takeoffFailure(2));
  expectGolden(fake.screen, "takeoff_runout_no_flaps");
  EXPECT_EQ(fake.screen.text(15, 0, 30), std::string(30, ' '));
  EXPECT_EQ(fake.screen.text(16, 0, 30), std::string(30, ' '));
  EXPECT_EQ(fake.screen.text(17, 0, 30), "YOU FORGOT TO LOWER THE FLAPS.");
  EXPECT_EQ(fake.screen.text(18, 0, 60),
            "AS A RESULT, THE AIRCRAFT COULD NOT DEVELOP SUFFICIENT LIFT.");
}

TEST_F(TakeoffEnd, OverrunNumbers) {
  // The excess over 10500 is cut, not rounded: 10500.5 gives 0 and 12345.9 gives 1845.
  const std::pair<float, const char*> cases[] = {
      {10500.5f, "MARSHLANDS LOCATED 0 FEET"},
      {10501, "MARSHLANDS LOCATED 1 FEET"},
      {12345.9f, "MARSHLANDS LOCATED 1845 FEET"},
  };
  for (auto [dist, text] : cases) {
    SetUp();
    runOut(dist, 1);
    reportTakeoffFailure(sim);
    EXPECT_EQ(fake.screen.text(14, 0, std::string(text).size()), text) << dist;
  }
}

TEST_F(TakeoffEnd, OffTheSideAndPastTheEndIsARunOut) {
  runOut(10600, 1);
  // Both limits are broken here, and the end of the runway takes precedence over the side.
  sim.dep.lateralFt = 150;
  reportTakeoffFailure(sim);
  EXPECT_EQ(fake.screen.text(13, 0, 21), "YOU RAN OUT OF RUNWAY");
}

TEST_F(TakeoffEnd, VeerOffAndTailStrikeTexts) {
  runOut(6000, 1);
  // One foot beyond the 100 ft limit, with the distance still short of the end, selects the
  // veer-off text.
  sim.dep.lateralFt = -101;
  reportTakeoffFailure(sim);
  EXPECT_EQ(fake.screen.text(13, 0, 48), "YOU FAILED TO STAY WITHIN THE RUNWAY BOUNDARIES.");
  EXPECT_EQ(fake.screen.text(15, 0, 19), " THE RUNWAY LIGHTS.");
  SetUp();
  sim.dep.takeoffFailure = 1;
  EXPECT_EQ(reportTakeoffFailure(sim), Ending::takeoffFailure(1));
  EXPECT_EQ(fake.screen.text(13, 0, 58),
            " YOU PULLED BACK ON THE STICK AT TOO SLOW A SPEED, OR YOU ");
  EXPECT_EQ(fake.screen.text(16, 0, 38), " AND THE AIRCRAFT SPUN OUT OF CONTROL.");
}

TEST_F(TakeoffEnd, ClimbOutRewardsAndHandOver) {
  struct Case {
    const char* what;
    float altitude, gear, flaps, thrust;
    Next next;
    float airspeedGain;
    // On a climbing pass: sin(10 x 0.01745201) x airspeed x 101.58 ft/min
    // a knot (the game's degree is a little short of pi/180).
    float vertSpeed;
  };
  // Row 11 is up and 13 is down. The limits are tested against the altitude before the step
  // climbs: 1199.9 does not abort and 1800 does not hand over, though both steps then climb past
  // the limit by more than 50 ft. The speed gain comes before the climb, so wheels up gives 165
  // knots and sin(0.1745) x 165 x 101.58 = 2910.
  const Case cases[] = {
      {"wheels down: no gain", 600, 13, 13, 1, Next::shortPass, 0, 2822.064f},
      {"wheels up: +5", 600, 11, 13, 1, Next::shortPass, 5, 2910.253f},
      {"wheels and flaps up: +10", 600, 11, 11, 1, Next::shortPass, 10, 2998.443f},
      {"all done at 1800 exactly: not yet", 1800, 11, 11, 4, Next::shortPass, 10, 2998.443f},
      {"all done just above 1800: hand-over", 1800.01f, 11, 11, 4, Next::startFlight, 10, 0},
      {"clean but thrust not reduced above 1800: climbs on", 2500, 11, 11, 1, Next::shortPass, 10,
       2998.443f},
      {"wheels down at 1200: abort", 1200, 13, 13, 1, Next::ended, 0, 0},
      {"wheels down at 1199.9: no abort", 1199.9f, 13, 13, 1, Next::shortPass, 0, 2822.064f},
      {"flaps down at 1200: abort", 1200, 11, 13, 1, Next::ended, 5, 0},
      {"flaps down at 1199.9: no abort", 1199.9f, 11, 13, 4, Next::shortPass, 5, 2910.253f},
      {"clean above 1200 needs no hurry", 1500, 11, 11, 1, Next::shortPass, 10, 2998.443f},
  };
  for (const Case& c : cases) {
    SetUp();
    climbing(c.altitude, c.gear, c.flaps, c.thrust);
    const DeparturePass p =
        showDepartureStep(sim, departureStep(sim.fs, sim.dep, sim.tables, sim.random));
    EXPECT_EQ(p.next, c.next) << c.what;
    EXPECT_EQ(sim.fs.airspeed, 160 + c.airspeedGain) << c.what;
    if (c.next == Next::ended) {
      EXPECT_EQ(p.ending, Ending::trimAbort()) << c.what;
      // An abort is decided before the climb, so the altitude stays put, while a gain already
      // earned is kept.
      EXPECT_EQ(sim.fs.altitude, c.altitude) << c.what;
    }
    // The vertSpeed column is compared for climbing passes only; its 0 in the other rows is not
    // read.
    if (c.next == Next::shortPass) {
      EXPECT_GT(sim.fs.altitude, c.altitude) << c.what;
      EXPECT_NEAR(sim.fs.vertSpeed, c.vertSpeed, 0.01f) << c.what;
    }
  }
}

TEST_F(TakeoffEnd, HandOverComesOnTheFirstPassAbove1800) {
  climbing(1700, 11, 11, 4);
  int passes = 0;
  DeparturePass p;
  do {
    p = runDeparturePass(sim, false);
  } while (p.next == Next::shortPass && ++passes < 20);
  ASSERT_EQ(p.next, Next::startFlight);
  EXPECT_GT(sim.fs.altitude, 1800);
  // The pass before the last climb found 1800 ft or less, so the excess must be smaller than one
  // climb: vertSpeed is in feet a minute, hence 1.2 / 60. A hand-over one pass late would
  // overshoot this.
  EXPECT_LT(sim.fs.altitude, 1800 + sim.fs.vertSpeed * 1.2f / 60);
}

TEST_F(TakeoffEnd, TheFirstClimbOutPassBringsTheLeverBlockBackAndIgnoresW) {
  climbing(100, 13, 13, 1);
  // Undoes what climbing set, so that the next pass is the first of the climb-out.
  sim.dep.climbOut = 0;
  sim.dep.leverBlockHidden = 1;
  fake.keys = {"W", "W"};
  runDeparturePass(sim, false);
  EXPECT_EQ(sim.dep.climbOut, 1);
  EXPECT_EQ(sim.dep.leverBlockHidden, 0);
  // The W has no effect on this pass; the wheels go up on the next one.
  EXPECT_EQ(sim.fs.gearRow, 13);
  EXPECT_EQ(fake.screen.text(13, 61, 19), "DWN     DWN     REL");
  runDeparturePass(sim, false);
  EXPECT_EQ(sim.fs.gearRow, 11);
  // The mark beside the raised wheels is looked for after one further pass, not on the pass that
  // changes gearRow.
  runDeparturePass(sim, false);
  EXPECT_EQ(fake.screen.text(11, 67, 1), ">");
}

}  // namespace
}  // namespace flightsim
