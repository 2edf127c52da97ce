#include <gtest/gtest.h>

#include "autopilot/AutopilotConsole.h"
#include "support/PilotedRun.h"

namespace flightsim {
namespace {

using autopilot::AutopilotConsole;
using autopilot::Leg;

// The other console is asked for its key on every pass, but the game gets
// the autopilot's: keys typed there (here "S" on every pass, which would put
// the thrust lever to REV in the air) change nothing.
TEST(AutopilotConsole, AsksTheOtherConsoleEachPassButGivesTheAutopilotsKey) {
  testing::PilotedRun run(3);
  run.con.keySource = [] { return std::string("S"); };
  EXPECT_EQ(run.fly(), Ending::outcome(0));
  EXPECT_EQ(run.con.reads, run.pilot.reads());
  EXPECT_GT(run.con.reads, 300);
}

// Stopped, the autopilot hands over: from the next pass on the other
// console's keys fly, and its own number entry answers the prompts.
TEST(AutopilotConsole, StoppedTheOtherConsolesKeysAndAnswersFly) {
  testing::PilotedRun run(3);
  FlightState& fs = run.sim.fs;
  int flightReads = 0;
  float leverBefore = 0;
  float leverAfter = 0;
  std::string lastPilotKey;
  run.con.keySource = [&]() -> std::string {
    if (fs.clockStep != 3) return {};
    ++flightReads;
    if (flightReads == 20) {
      run.pilot.stop();
      leverBefore = fs.thrustLever;
      return "S";  // the autopilot still has this pass
    }
    if (flightReads == 21) {
      leverAfter = fs.thrustLever;
      lastPilotKey = run.pilot.lastKey();
      run.con.answers.push_back("117.9\r");
      return "V";
    }
    // Nose down and nothing else: the autopilot would level off.
    return flightReads <= 25 ? "8" : "";
  };
  EXPECT_EQ(run.fly(), Ending::outcome(1));
  EXPECT_FALSE(run.pilot.flying());
  // The "S" typed on the stopping pass did not act; the autopilot's key did.
  const float moved = lastPilotKey == "S" ? 1.0f : (lastPilotKey == "F" ? -1.0f : 0.0f);
  EXPECT_EQ(leverAfter, leverBefore + moved) << lastPilotKey;
  EXPECT_EQ(run.con.prompts, std::vector<std::string>{"VOR FREQ "});
  EXPECT_EQ(fs.vorFreq, 117.9f);
  EXPECT_EQ(run.pilot.reads(), run.con.reads);
}

// With take-over on a key, the key typed while the autopilot flies hands the
// controls over and is not acted on itself; nothing else flies afterwards.
TEST(AutopilotConsole, AKeyTakesOverAndIsNotActedOn) {
  AutopilotConsole::Options options;
  options.takeOverOnKey = true;
  testing::PilotedRun run(3, 112.8f, {}, options);
  FlightState& fs = run.sim.fs;
  const auto controls = [&fs] {
    return std::vector<float>{fs.thrustLever, fs.rudder,  fs.pitch,    fs.flapsRow,
                              fs.gearRow,     fs.vorFreq, fs.vorRadial};
  };
  int flightReads = 0;
  std::vector<float> atTakeOver;
  std::vector<float> afterIt;
  run.con.keySource = [&]() -> std::string {
    if (fs.clockStep != 3) return {};
    ++flightReads;
    if (flightReads == 40) {
      atTakeOver = controls();
      return "S";
    }
    if (flightReads == 41) afterIt = controls();
    if (flightReads == 60) {
      EXPECT_EQ(controls(), afterIt);
      run.con.interruptWith = 124;
    }
    return {};
  };
  EXPECT_EQ(run.fly(), Ending::interrupted(124));
  EXPECT_FALSE(run.pilot.flying());
  EXPECT_EQ(run.pilot.lastKey(), "");
  // The take-over pass got no key at all: not the "S", not the autopilot's.
  EXPECT_EQ(afterIt, atTakeOver);
  EXPECT_EQ(run.pilot.reads(), run.con.reads);
}

// A run that loses its way is ended, not flown for ever.
TEST(AutopilotConsole, ARunBeyondItsReadsIsEnded) {
  AutopilotConsole::Options options;
  options.maxReads = 30;
  testing::PilotedRun run(3, 112.8f, {}, options);
  EXPECT_EQ(run.fly(), Ending::interrupted(AutopilotConsole::lostStatus));
  EXPECT_EQ(run.pilot.reads(), 31);
}

// Where the autopilot is in its flight, leg by leg, as a demo would show it.
TEST(AutopilotConsole, TheLegsInTheirOrder) {
  testing::PilotedRun run(6, 115.9f);
  std::vector<Leg> legs;
  run.con.keySource = [&]() -> std::string {
    const Leg leg = run.pilot.pilot().leg();
    if (legs.empty() || legs.back() != leg) legs.push_back(leg);
    return {};
  };
  EXPECT_EQ(run.fly(), Ending::outcome(0));
  EXPECT_EQ(legs, (std::vector<Leg>{Leg::takeoff, Leg::climbOut, Leg::enRoute, Leg::descent,
                                    Leg::intercept, Leg::final, Leg::rollOut}));
  EXPECT_STREQ(autopilot::legName(Leg::climbOut), "climb-out");
  EXPECT_STREQ(autopilot::legName(Leg::rollOut), "roll-out");
}

}  // namespace
}  // namespace flightsim
