/*
 * Drives the departure start-up through a scripted console and random source, so timing, screens
 * and draws can be checked exactly. Several tests call departureStartUp alone and look at the
 * state it leaves; one goes on to a single runDeparturePass to see the screen drawn. The last two
 * go through departureStart, which runs briefing and loop together, and so need an interruption to
 * get back out.
 */
#include <gtest/gtest.h>

#include "departure/DepartureLoop.h"
#include "departure/DepartureStart.h"
#include "support/FakeConsole.h"
#include "support/Golden.h"
#include "support/ScriptedRandom.h"

namespace flightsim {
namespace {

using testing::expectGolden;
using testing::FakeConsole;
using testing::ScriptedRandom;

struct StartUp : ::testing::Test {
  FakeConsole fake;
  ScriptedRandom random{0.75f};
  // Members are built in the order declared, so the console and the random source must stand above
  // the Sim that is given them.
  Sim sim{fake, random};
};

TEST_F(StartUp, BriefingShowsTwoScreensWithTheirPausesAndReadsNoKey) {
  departureStartUp(sim);
  ASSERT_EQ(fake.pauses, (std::vector<int>{7000, 3000}));
  ASSERT_EQ(fake.pauseScreens.size(), 2u);
  expectGolden(fake.pauseScreens[0], "briefing_clearance");
  expectGolden(fake.pauseScreens[1], "briefing_cleared");
  EXPECT_EQ(fake.pauseScreens[0].text(8), std::string(17, ' ') + "KORVAN 312     CLEARED AS FILED");
  EXPECT_EQ(fake.pauseScreens[0].text(18), "        STANDBY FOR TAKEOFF CLEARANCE");
  EXPECT_EQ(fake.pauseScreens[1].text(13), "YOU ARE CLEARED FOR TAKEOFF AT 0800 HOURS");
  EXPECT_EQ(fake.reads, 0);
  // The briefing is wiped; the labels and the horizon wait for the first pass.
  EXPECT_EQ(fake.screen.text(15), "");
  EXPECT_EQ(fake.screen.text(18), "");
  EXPECT_EQ(fake.screen.text(9), std::string(80, '_'));
}

TEST_F(StartUp, TablesAndStartValues) {
  sim.phase = Phase::flight;  // a previous run's
  departureStartUp(sim);
  EXPECT_EQ(sim.phase, Phase::departure);
  const Tables& t = sim.tables;
  EXPECT_EQ(t.panelLabels[5], "THRUST");
  EXPECT_EQ(t.panelLabels[29], "BRAKE");
  EXPECT_EQ(t.panelLabels[30], "SET");
  EXPECT_EQ(t.panelLabels[31], "REL");
  EXPECT_EQ(t.panelLabels[23], " VERT");
  // The offsets use integer division, so odd rows round: k = 1 gives width 11 from column 37 - 2 =
  // 35, and k = 13 gives width 71 from 37 - 32 = 5. The edge span counts both end columns: at k =
  // 0, 23 columns from 29 end at 51.
  for (int k = 0; k < 14; ++k) {
    EXPECT_EQ(t.stripeWidth[k], 6 + 5 * k) << k;
    EXPECT_EQ(t.stripeStartCol[k], 37 - (5 * k) / 2) << k;
    EXPECT_EQ(t.edgeLeftCol[k], 29 - 2 * k) << k;
    EXPECT_EQ(t.edgeSpan[k], 23 + 4 * k) << k;
  }
  EXPECT_EQ(sim.data.position(), 89u);
  const FlightState& fs = sim.fs;
  EXPECT_EQ(fs.fuelLbs, 200000);
  EXPECT_EQ(fs.heading, 75);
  EXPECT_EQ(fs.thrustLever, 6);
  EXPECT_EQ(fs.gearRow, 13);
  EXPECT_EQ(fs.flapsRow, 11);
  EXPECT_EQ(fs.pitchRow, 2);
  EXPECT_EQ(fs.vhfFreq, 77);
  // 28740 seconds is 07:59:00, one minute before the takeoff hour in the briefing.
  EXPECT_EQ(fs.clockSec, 28740);
  EXPECT_EQ(fs.prevClockSec, 28740);
  EXPECT_EQ(fs.clockStep, 1.2f);
  const DepartureState& dep = sim.dep;
  EXPECT_EQ(dep.markerCol, 40);
  EXPECT_EQ(dep.markerColPrev, 40);
  EXPECT_EQ(dep.horizonRow, 9);
  EXPECT_EQ(dep.brakeRow, 11);
  EXPECT_EQ(dep.brakesReleased + dep.flapsLowered + dep.rollStarted + dep.leverBlockHidden +
                dep.climbOut + dep.airborne,
            0);
}

TEST_F(StartUp, StartUpResetsALeftoverRun) {
  sim.fs.altitude = 900;
  sim.dep.airborne = 1;
  sim.dep.rollDistFt = 4000;
  // Moves the data on by one label, so panelLabels[0] is FUEL again only if start-up reads from
  // the beginning.
  sim.data.readLabel();
  departureStartUp(sim);
  EXPECT_EQ(sim.fs.altitude, 0);
  EXPECT_EQ(sim.dep.airborne, 0);
  EXPECT_EQ(sim.dep.rollDistFt, 0);
  EXPECT_EQ(sim.tables.panelLabels[0], "FUEL");
}

TEST(DriftSign, ComesFromTheStartingValueWithoutADraw) {
  const std::pair<float, float> cases[] = {{0.0f, -1}, {0.4999999f, -1}, {0.5f, 1}, {0.99f, 1}};
  for (auto [u, sign] : cases) {
    FakeConsole fake;
    // The scripted draw of 0.25 lies below the 0.5 threshold, so a sign taken from it would differ
    // from the one expected for 0.5 and 0.99.
    ScriptedRandom random{u, {0.25f}};
    Sim sim{fake, random};
    departureStartUp(sim);
    EXPECT_EQ(sim.dep.driftSign, sign) << u;
    EXPECT_EQ(random.draws, 0u) << u;
  }
}

TEST_F(StartUp, FirstPassShowsTheDepartureScreen) {
  departureStartUp(sim);
  const DeparturePass next = runDeparturePass(sim, true);
  EXPECT_EQ(next.next, DeparturePass::Next::shortPass);
  expectGolden(fake.screen, "departure_first_pass");
  EXPECT_EQ(fake.screen.text(0, 67, 6), " 75901");
  EXPECT_EQ(fake.screen.text(1, 7, 3), "  0");  // refreshed before the first fuel step
  EXPECT_EQ(fake.screen.text(0),
            "   FUEL    THRUST   PITCH            COMPASS" + std::string(23, ' ') + " 75901");
  EXPECT_EQ(fake.screen.text(9), std::string(80, '_'));
  EXPECT_EQ(fake.screen.text(23), std::string(40, ' ') + "*");
  EXPECT_FALSE(fake.screen.cursorVisible());
  EXPECT_FALSE(fake.screen.reverseMode());
  // The factor is 1.19921875, not 1.2, because floats near 28741 are 1/512 apart: 28740 + 1.2 is
  // held as 28741.19921875. Times 40 that is 47.96875, leaving 199952.03125, or about 64.09 after
  // the division.
  EXPECT_EQ(sim.fs.fuelPct, (200000 - 1.19921875f * 40) / 3120);
}

TEST_F(StartUp, TypeAheadIsDroppedAfterTheBriefingAndTheLoopRuns) {
  // The run is stopped at the first key read of the loop.
  fake.keySource = [this] {
    fake.interruptWith = 130;
    return std::string();
  };
  const auto ending = departureStart(sim);
  ASSERT_TRUE(ending.has_value());
  EXPECT_EQ(*ending, Ending::interrupted(130));
  EXPECT_EQ(fake.discards, 1);
  EXPECT_EQ(fake.reads, 1);
}

TEST_F(StartUp, SignalDuringTheBriefingEndsTheRunBeforeAnyPass) {
  // Set before the start, so the interruption is already waiting when the briefing runs; zero
  // reads then show that no pass got as far as its key.
  fake.interruptWith = 143;
  const auto ending = departureStart(sim);
  ASSERT_TRUE(ending.has_value());
  EXPECT_EQ(*ending, Ending::interrupted(143));
  EXPECT_EQ(fake.reads, 0);
}

}  // namespace
}  // namespace flightsim
