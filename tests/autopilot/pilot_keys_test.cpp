// The autopilot as the one part of a ReplayConsole: the demo's way, with
// the console below pacing it and taking over on a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <vector>

#include "autopilot/PanelReading.h"
#include "autopilot/PilotKeys.h"
#include "support/Golden.h"
#include "support/PilotedRun.h"

namespace flightsim {
namespace {

using autopilot::Leg;
using autopilot::PilotKeys;

// The console below is asked for its key on every pass, but the game gets
// the autopilot's: with nobody to take over, keys typed there (here "S" on
// every pass, which would put the thrust lever to REV in the air) change
// nothing.
TEST(PilotKeys, TheConsoleBelowIsAskedEachPassButTheAutopilotsKeyFlies) {
  testing::PilotedRun run(3);
  run.con.keySource = [] { return std::string("S"); };
  EXPECT_EQ(run.fly(), Ending::outcome(0));
  EXPECT_EQ(run.con.reads, static_cast<int>(run.pilot.passes()));
  EXPECT_EQ(run.replay.pass(), run.pilot.passes());
  EXPECT_GT(run.con.reads, 300);
  EXPECT_FALSE(run.replay.handOver());
}

FlightState controlsOf(const FlightState& fs) {
  FlightState c;
  c.thrustLever = fs.thrustLever;
  c.rudder = fs.rudder;
  c.pitch = fs.pitch;
  c.flapsRow = fs.flapsRow;
  c.gearRow = fs.gearRow;
  c.vorFreq = fs.vorFreq;
  c.vorRadial = fs.vorRadial;
  return c;
}

bool sameControls(const FlightState& a, const FlightState& b) {
  return a.thrustLever == b.thrustLever && a.rudder == b.rudder && a.pitch == b.pitch &&
         a.flapsRow == b.flapsRow && a.gearRow == b.gearRow && a.vorFreq == b.vorFreq &&
         a.vorRadial == b.vorRadial;
}

// A key typed below while the autopilot flies hands the controls over from
// the next pass on: that key is not acted on (the autopilot still has its
// pass), and from then on only the keys and answers typed below fly.
TEST(PilotKeys, AKeyBelowTakesOverFromTheNextPassAndIsNotActedOn) {
  testing::PilotedRun run(3, 112.8f, {}, {}, ReplayConsole::After::player);
  FlightState& fs = run.sim.fs;
  int flightReads = 0;
  FlightState atTakeOver;
  FlightState afterIt;
  std::string pilotsLastKey;
  std::optional<HandOver> told;
  run.replay.onHandOver([&](const HandOver& h) { told = h; });
  run.con.keySource = [&]() -> std::string {
    if (run.sim.phase != Phase::flight) return {};
    ++flightReads;
    if (flightReads == 40) {
      atTakeOver = controlsOf(fs);
      return "S";  // toward IDLE: would act at once if it reached the game
    }
    if (flightReads == 41) {
      afterIt = controlsOf(fs);
      pilotsLastKey = run.pilot.lastKey();
      // Nothing typed for a while: nothing flies.
      return {};
    }
    if (flightReads == 50) {
      EXPECT_TRUE(sameControls(controlsOf(fs), afterIt));
      run.con.answers.push_back("117.9\r");
      return "V";
    }
    if (flightReads == 51) {
      EXPECT_EQ(fs.vorFreq, 117.9f);
    }
    // Nose down and nothing else: the autopilot would level off.
    return flightReads > 51 && flightReads <= 56 ? "8" : "";
  };
  EXPECT_EQ(run.fly(), Ending::outcome(1));
  ASSERT_TRUE(told);
  EXPECT_EQ(told->reason, HandOver::Reason::key);
  EXPECT_EQ(told->pass, run.pilot.passes() + 1);
  // The take-over pass flew the autopilot's key, not the "S".
  const float moved = pilotsLastKey == "S" ? 1.0f : (pilotsLastKey == "F" ? -1.0f : 0.0f);
  EXPECT_EQ(afterIt.thrustLever, atTakeOver.thrustLever + moved) << pilotsLastKey;
  EXPECT_EQ(run.con.prompts, std::vector<std::string>{"VOR FREQ "});
  EXPECT_EQ(fs.vorFreq, 117.9f);
}

// Unwatched, the autopilot flies the whole run unseen and unpaced: the
// console below is asked for nothing, and shown the end once.
TEST(PilotKeys, UnwatchedItFliesWithoutTheConsoleBelow) {
  PilotKeys::Options unseen;
  unseen.watched = false;
  testing::PilotedRun run(3, 112.8f, {}, unseen);
  run.con.captureBytes = true;
  EXPECT_EQ(run.fly(), Ending::outcome(0));
  EXPECT_EQ(run.con.reads, 0);
  EXPECT_TRUE(run.con.pauses.empty());
  EXPECT_TRUE(run.con.bytes.empty());
  // Shown on request: the picture it ended with.
  run.replay.show();
  EXPECT_NE(run.con.bytes, "");
  EXPECT_NE(testing::screenDump(run.con.screen).find("YOU MADE IT"), std::string::npos);
  EXPECT_EQ(testing::screenDump(run.con.screen), testing::screenDump(run.replay.picture()));
}

// A run that loses its way is ended, not flown for ever.
TEST(PilotKeys, ARunBeyondItsPassesIsEnded) {
  PilotKeys::Options options;
  options.maxPasses = 30;
  testing::PilotedRun run(3, 112.8f, {}, options);
  EXPECT_EQ(run.fly(), Ending::interrupted(PilotKeys::lostStatus));
  EXPECT_TRUE(run.pilot.lost());
  EXPECT_EQ(run.pilot.passes(), 30u);
  EXPECT_EQ(run.replay.pass(), 31u);
}

// Where the autopilot is in its flight, leg by leg, as the demo shows it.
TEST(PilotKeys, TheLegsInTheirOrder) {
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

// "112.8": the approach's frequency as typed, for the traces.
std::string approachName(float freq) {
  char text[16];
  const auto res = std::to_chars(text, text + sizeof text, freq, std::chars_format::fixed, 1);
  return std::string(text, res.ptr);
}

// The leg the demo's row names agrees with the panel at every approach:
// DESCENT only while the altimeter unwinds (a pass or two to lower the nose
// aside), and EN ROUTE on the way, level or climbing, wherever the flight
// is not descending. Each leg shows, in order, on the picture it belongs to.
TEST(PilotKeys, TheLegShownIsWhatThePanelShows) {
  for (float freq : autopilot::approachFrequencies()) {
    for (std::uint64_t seed : {2u, 9u}) {
      SCOPED_TRACE(approachName(freq) + " seed " + std::to_string(seed));
      testing::PilotedRun run(seed, freq);
      std::vector<Leg> legs;
      int levelInDescent = 0;
      int mostLevelInDescent = 0;
      run.con.keySource = [&]() -> std::string {
        const Leg leg = run.pilot.pilot().leg();
        if (legs.empty() || legs.back() != leg) legs.push_back(leg);
        const autopilot::Picture picture = autopilot::pictureOn(run.con.screen);
        if (leg == Leg::takeoff || leg == Leg::climbOut)
          EXPECT_EQ(picture, autopilot::Picture::departure);
        else
          EXPECT_EQ(picture, autopilot::Picture::flight);
        if (leg == Leg::descent && autopilot::readFlightPanel(run.con.screen).vertSpeed >= 0)
          mostLevelInDescent = std::max(mostLevelInDescent, ++levelInDescent);
        else
          levelInDescent = 0;
        return {};
      };
      EXPECT_EQ(run.fly(), Ending::outcome(0));
      EXPECT_LE(mostLevelInDescent, 2);
      ASSERT_GE(legs.size(), 6u);
      EXPECT_EQ(std::vector<Leg>(legs.begin(), legs.begin() + 3),
                (std::vector<Leg>{Leg::takeoff, Leg::climbOut, Leg::enRoute}));
      EXPECT_EQ(std::vector<Leg>(legs.end() - 3, legs.end()),
                (std::vector<Leg>{Leg::intercept, Leg::final, Leg::rollOut}));
      // The near approach is flown at the height it starts at; the far ones
      // climb into the winds and come down again.
      const bool descends = std::find(legs.begin(), legs.end(), Leg::descent) != legs.end();
      EXPECT_EQ(descends, freq != 112.8f);
    }
  }
}

}  // namespace
}  // namespace flightsim
