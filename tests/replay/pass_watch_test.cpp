// The row under the picture of a practice start, watched at each of the
// player's passes: the start's task, then, from the first picture that shows
// the approach captured, the final's; the game's bytes the same as without.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "autopilot/KeyCaption.h"
#include "autopilot/PilotKeys.h"
#include "program/Program.h"
#include "replay/PassWatch.h"
#include "replay/ReplayConsole.h"
#include "sim/Sim.h"
#include "state/RandomSource.h"
#include "support/AutopilotKeys.h"
#include "support/FakeConsole.h"
#include "support/PilotedRun.h"

namespace flightsim {
namespace {

using autopilot::PilotKeys;
using autopilot::PracticePoint;

TEST(PassWatch, LooksBeforeEachKeyReadAndPassesEverythingOn) {
  testing::FakeConsole below;
  below.keys = {"A", "", "B"};
  below.answers = {"12.5\r"};
  std::vector<int> readsAtLook;
  PassWatch watch(below, [&] { readsAtLook.push_back(below.reads); });

  EXPECT_EQ(watch.readKey(), "A");
  watch.write("HELLO");
  EXPECT_EQ(watch.readKey(), "");
  const std::optional<TypedNumber> typed = watch.readNumber("FREQ ", 5);
  watch.pause(3);
  watch.discardTypeAhead();
  EXPECT_EQ(watch.readKey(), "B");
  below.interruptWith = 130;

  // Once a key read, each before the console below read its key.
  EXPECT_EQ(readsAtLook, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(below.bytes.substr(0, 10), "HELLOFREQ ");
  EXPECT_EQ(below.screen.text(0).substr(0, 14), "HELLOFREQ 12.5");
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->value, 12.5f);
  EXPECT_EQ(below.prompts, std::vector<std::string>{"FREQ "});
  EXPECT_EQ(below.promptMaxChars, std::vector<int>{5});
  EXPECT_EQ(below.pauses, std::vector<int>{3});
  EXPECT_EQ(below.discards, 1);
  EXPECT_EQ(watch.interruption(), 130);
}

// A practice start wired as the program wires it: the autopilot unseen to
// the point, then the host's keys, the row told from the host's picture at
// each of the player's passes.
struct RowedPractice {
  RowedPractice(std::uint64_t seed, float freq, PracticePoint point)
      : chart(testing::chartFor(freq)),
        random(seed),
        pilot(chart, {}, PilotKeys::practice(point)),
        caption(point, chart,
                [this](const std::string& c) {
                  row = c;
                  ++tells;
                }),
        watch(con, [this] { caption.look(con.screen); }),
        replay(watch, con.screen),
        sim(replay, random) {
    con.maxReads = 3000;
    replay.addPart(pilot);
  }

  autopilot::ApproachChart chart;
  testing::FakeConsole con;
  SeededRandom random;
  PilotKeys pilot;
  std::string row;
  int tells = 0;
  autopilot::PracticeCaption caption;
  PassWatch watch;
  ReplayConsole replay;
  Sim sim;
};

// What the row said at one of the player's key reads, with the game's own
// state then (which the row's code never reads).
struct Shown {
  std::string row;
  bool captured;
};

// Flown from the gate by the program's autopilot reading the host's
// picture: the gate's task until the ILS has the aircraft, the final's from
// the very pass the capture shows on, told once each; it lands.
TEST(PracticeRow, FromTheGateTheRowTurnsToTheFinalsAtTheCapture) {
  for (float freq : autopilot::approachFrequencies()) {
    for (std::uint64_t seed : {2u, 5u}) {
      SCOPED_TRACE(std::to_string(freq) + " seed " + std::to_string(seed));
      RowedPractice p(seed, freq, PracticePoint::gate);
      const std::string gateWords = autopilot::practiceCaption(PracticePoint::gate, p.chart);
      const std::string finalWords = autopilot::practiceCaption(PracticePoint::final, p.chart);
      std::vector<Shown> shown;
      const auto player = testing::autopilotKeys(p.con, freq);
      p.con.keySource = [&]() -> std::string {
        shown.push_back({p.row, p.sim.fs.is(Flag::approachMode)});
        return player();
      };
      EXPECT_EQ(runProgram(p.sim), Ending::outcome(0));
      ASSERT_TRUE(p.replay.handOver());
      ASSERT_FALSE(shown.empty());
      EXPECT_FALSE(shown.front().captured);
      EXPECT_TRUE(shown.back().captured);
      for (std::size_t i = 0; i < shown.size(); ++i)
        ASSERT_EQ(shown[i].row, shown[i].captured ? finalWords : gateWords) << "read " << i;
      EXPECT_EQ(p.tells, 2);
      EXPECT_EQ(p.caption.words(), PracticePoint::final);
    }
  }
}

// From final the row has the final's words from the hand-over on, told
// once; with no keys the flight ends in the ground, the row unchanged on the
// report.
TEST(PracticeRow, FromFinalTheRowIsTheFinalsFromTheHandOver) {
  RowedPractice p(3, 112.8f, PracticePoint::final);
  EXPECT_EQ(runProgram(p.sim), Ending::outcome(3));
  ASSERT_TRUE(p.replay.handOver());
  EXPECT_GT(p.con.reads, 2);
  EXPECT_EQ(p.row, "PRACTICE: HOLD THE ILS, FLARE AT 70 FT");
  EXPECT_EQ(p.tells, 1);
}

// The row is the host's alone: the same gate start flown by the same keys
// sends the game's bytes unchanged, watched or not, and it is watched only
// from the hand-over on.
TEST(PracticeRow, TheGamesBytesAreTheSameWithTheRowWatched) {
  RowedPractice watched(5, 115.9f, PracticePoint::gate);
  watched.con.captureBytes = true;
  watched.con.keySource = testing::autopilotKeys(watched.con, 115.9f);
  EXPECT_EQ(runProgram(watched.sim), Ending::outcome(0));

  testing::PilotedRun plain(5, 115.9f, {}, PilotKeys::practice(PracticePoint::gate),
                            ReplayConsole::After::player);
  plain.con.captureBytes = true;
  plain.con.keySource = testing::autopilotKeys(plain.con, 115.9f);
  EXPECT_EQ(plain.fly(), Ending::outcome(0));

  EXPECT_EQ(watched.tells, 2);
  EXPECT_EQ(watched.con.reads, plain.con.reads);
  EXPECT_TRUE(watched.con.bytes == plain.con.bytes)
      << "the streams differ from byte "
      << std::mismatch(watched.con.bytes.begin(), watched.con.bytes.end(), plain.con.bytes.begin(),
                       plain.con.bytes.end())
                 .first -
             watched.con.bytes.begin();
}

}  // namespace
}  // namespace flightsim
