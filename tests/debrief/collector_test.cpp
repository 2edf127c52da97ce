#include <gtest/gtest.h>

#include <functional>

#include "autopilot/Approaches.h"
#include "debrief/PassCollector.h"
#include "flight/NavDatabase.h"
#include "flight/Rhumb.h"
#include "program/Program.h"
#include "support/DebriefFlight.h"
#include "support/FakeConsole.h"
#include "support/PilotedRun.h"

namespace flightsim {
namespace {

struct FlownRun {
  Ending ending;
  std::string bytes;
  std::vector<int> pauses;
  std::vector<std::string> prompts;
  int reads = 0;
  int discards = 0;
  debrief::FlightRecord record;
};

// One run from the briefing flown by the autopilot to the approach, with or
// without the collector in front of the console.
FlownRun fly(std::uint64_t seed, const autopilot::FlightPlan& plan, float approach, int maxPasses,
             bool collect) {
  testing::FakeConsole con;
  con.maxReads = maxPasses;
  testing::AutopilotSeat pilot(con, approach, plan);
  debrief::PassCollector collector(pilot.console());
  SeededRandom rnd(seed);
  Sim sim(collect ? static_cast<Console&>(collector) : pilot.console(), rnd);
  collector.attach(sim);
  FlownRun r;
  r.ending = runProgram(sim);
  r.bytes = con.bytes;
  r.pauses = con.pauses;
  r.prompts = con.prompts;
  r.reads = con.reads;
  r.discards = con.discards;
  if (collect) r.record = collector.finish(r.ending);
  return r;
}

struct Case {
  const char* what;
  std::function<void(autopilot::FlightPlan&, float& approach)> plan;
  int maxPasses;
  Ending ending;
};

const Case cases[] = {
    {"landing at 115.9", [](auto&, float& a) { a = 115.9f; }, 20000, Ending::outcome(0)},
    {"landing at 112.2", [](auto&, float& a) { a = 112.2f; }, 20000, Ending::outcome(0)},
    {"crash en route", [](auto& p, auto&) { p.diveEnRoute = true; }, 20000, Ending::outcome(1)},
    {"tail strike", [](auto& p, auto&) { p.takeoff.rotateAtKnots = 100; }, 20000,
     Ending::takeoffFailure(1)},
    {"trim sequence missed", [](auto& p, auto&) { p.takeoff.raiseWheels = false; }, 20000,
     Ending::trimAbort()},
    {"interrupted in flight", [](auto&, float& a) { a = 112.8f; }, 300, Ending::interrupted(124)},
};

// The collector only looks: the same seed and keys send the same bytes, with
// the same pauses, prompts, reads and type-ahead drops, to the same end.
TEST(PassCollector, TheRunIsTheSameWithAndWithoutIt) {
  for (const Case& c : cases) {
    for (std::uint64_t seed : {2u, 9u}) {
      autopilot::FlightPlan plan;
      float approach = 112.8f;
      c.plan(plan, approach);
      const FlownRun plain = fly(seed, plan, approach, c.maxPasses, false);
      const FlownRun collected = fly(seed, plan, approach, c.maxPasses, true);
      SCOPED_TRACE(std::string(c.what) + " seed " + std::to_string(seed));
      EXPECT_EQ(plain.ending, c.ending);
      EXPECT_EQ(collected.ending, plain.ending);
      EXPECT_TRUE(collected.bytes == plain.bytes) << "the byte streams differ";
      EXPECT_EQ(collected.pauses, plain.pauses);
      EXPECT_EQ(collected.prompts, plain.prompts);
      EXPECT_EQ(collected.reads, plain.reads);
      EXPECT_EQ(collected.discards, plain.discards);
      // One sample per key read of the game, and the state it ended with.
      EXPECT_EQ(static_cast<int>(collected.record.passes.size()), plain.reads);
      ASSERT_TRUE(collected.record.end.has_value());
      ASSERT_TRUE(collected.record.ending.has_value());
      EXPECT_EQ(*collected.record.ending, plain.ending);
    }
  }
}

// Passes count the key reads from 1 across both phases; the phases follow in
// order; each phase's first pass shows its start-up state.
TEST(PassCollector, NumbersThePassesAndNamesThePhases) {
  const FlownRun run = fly(4, {}, testing::stationFrequency(7), 20000, true);
  ASSERT_EQ(run.ending, Ending::outcome(0));
  const auto& passes = run.record.passes;
  ASSERT_FALSE(passes.empty());
  int departure = 0, enRoute = 0, approach = 0;
  for (std::size_t i = 0; i < passes.size(); ++i) {
    EXPECT_EQ(passes[i].pass, static_cast<int>(i) + 1);
    if (i > 0) {
      EXPECT_GE(passes[i].phase, passes[i - 1].phase) << "pass " << passes[i].pass;
    }
    switch (passes[i].phase) {
      case debrief::PassPhase::departure:
        ++departure;
        break;
      case debrief::PassPhase::enRoute:
        ++enRoute;
        break;
      case debrief::PassPhase::approach:
        ++approach;
        break;
    }
  }
  EXPECT_GT(departure, 50);
  EXPECT_GT(enRoute, 50);
  EXPECT_GT(approach, 20);
  // The departure's first panel has had one clock step; the flight's none.
  EXPECT_FLOAT_EQ(passes.front().clockSec, 28741.2f);
  EXPECT_TRUE(passes.front().wheelsDown);
  EXPECT_FALSE(passes.front().flapsDown);
  const debrief::PassSample& firstFlight = passes[departure];
  EXPECT_EQ(firstFlight.phase, debrief::PassPhase::enRoute);
  EXPECT_EQ(firstFlight.clockSec, 28920);
  EXPECT_EQ(firstFlight.latitude, 39.8667f);
  EXPECT_EQ(firstFlight.longitude, 75.25f);
  EXPECT_EQ(firstFlight.altitude, 1900);
  EXPECT_FALSE(firstFlight.wheelsDown);
  const debrief::PassSample& firstApproach = passes[departure + enRoute];
  EXPECT_EQ(firstApproach.along, 36481);
  EXPECT_EQ(firstApproach.across, 0);
  EXPECT_EQ(run.record.capturePass, firstApproach.pass);
  // The pass that ended the run is the last key read.
  EXPECT_EQ(run.record.end->pass, passes.back().pass);
  EXPECT_LE(run.record.end->airspeed, 0);
  EXPECT_TRUE(run.record.end->onGround);
}

// The phase is the game's own, whatever the clock step says, and each phase's
// levers are read on that phase's rows.
TEST(PassCollector, ReadsTheLeversOnThePhasesRows) {
  struct LeverCase {
    Phase phase;
    float row;
    bool down;
  };
  const LeverCase leverCases[] = {
      {Phase::departure, 13, true}, {Phase::departure, 12, false}, {Phase::departure, 11, false},
      {Phase::flight, 12, true},    {Phase::flight, 13, false},    {Phase::flight, 10, false},
  };
  testing::FakeConsole con;
  SeededRandom rnd(1);
  for (const LeverCase& c : leverCases) {
    Sim sim(con, rnd);
    sim.phase = c.phase;
    sim.fs.clockStep = 2;  // neither phase's step
    sim.fs.flapsRow = c.row;
    sim.fs.gearRow = c.row;
    const debrief::PassSample s = debrief::takeSample(sim, 1);
    const auto phase =
        c.phase == Phase::departure ? debrief::PassPhase::departure : debrief::PassPhase::enRoute;
    EXPECT_EQ(s.phase, phase) << c.row;
    EXPECT_EQ(s.flapsDown, c.down) << c.row;
    EXPECT_EQ(s.wheelsDown, c.down) << c.row;
  }
}

// Each sampled number is the record's number of the same name.
TEST(PassCollector, CopiesEachSampledNumberFromItsOwnField) {
  testing::FakeConsole con;
  SeededRandom rnd(1);
  Sim sim(con, rnd);
  sim.phase = Phase::flight;
  float next = 1;
#define FLIGHTSIM_NUMBER(name) sim.fs.name = next++;
  FLIGHTSIM_FLIGHT_STATE_NUMBERS(FLIGHTSIM_NUMBER)
#undef FLIGHTSIM_NUMBER
  const debrief::PassSample s = debrief::takeSample(sim, 1);
#define FLIGHTSIM_EXPECT_COPIED(name) EXPECT_EQ(s.name, sim.fs.name) << #name;
  FLIGHTSIM_SAMPLED_NUMBERS(FLIGHTSIM_EXPECT_COPIED)
#undef FLIGHTSIM_EXPECT_COPIED
  EXPECT_EQ(s.along, sim.fs.rwyAlong);
  EXPECT_EQ(s.across, sim.fs.rwyCross);
}

// The capture point is where the en-route position stood at the capture:
// inside the station's gate, and the flight's last en-route position before
// it lies one pass back.
TEST(PassCollector, TakesTheCapturePointInTheGate) {
  for (int station : {0, 2, 5, 7, 8, 15}) {
    const FlownRun run = fly(6, {}, testing::stationFrequency(station), 20000, true);
    SCOPED_TRACE("station " + std::to_string(station));
    ASSERT_EQ(run.ending, Ending::outcome(0));
    const debrief::FlightRecord& r = run.record;
    ASSERT_TRUE(r.captured);
    Tables t;
    fillNavStations(t);
    const NavStation& st = t.navStations[station];
    EXPECT_EQ(r.approachFreq, st.navFreq);
    EXPECT_EQ(r.finalCourse, st.navCourseB);
    const CourseDistance cd = courseAndDistance(st.navLat, st.navLong, r.captureLat, r.captureLong);
    EXPECT_GE(cd.distance, 10);
    EXPECT_LE(cd.distance, 12);
    EXPECT_NEAR(cd.course, st.navCourseA, 9);
    // One 3-second pass at the approach speeds of the pilot is under a mile.
    const debrief::PassSample& before = r.passes[static_cast<std::size_t>(r.capturePass - 2)];
    ASSERT_EQ(before.phase, debrief::PassPhase::enRoute);
    const CourseDistance step =
        courseAndDistance(before.latitude, before.longitude, r.captureLat, r.captureLong);
    EXPECT_GT(step.distance, 0);
    EXPECT_LT(step.distance, 1);
    ASSERT_TRUE(r.touchedDown);
    EXPECT_LT(r.touchdownAlong, 0);
  }
}

}  // namespace
}  // namespace flightsim
