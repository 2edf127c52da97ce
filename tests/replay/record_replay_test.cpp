// Every kind of end, recorded as it is flown and flown again from its file:
// the recording changes nothing, and the replay ends the same way, on the
// same screen, with the same bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "console/LineInput.h"
#include "recorder/FlightFixtures.h"
#include "recorder/FlightFormat.h"
#include "support/AutopilotKeys.h"
#include "support/FlightFile.h"
#include "support/Golden.h"
#include "support/RecordedRun.h"

namespace flightsim {
namespace {

using testing::TempDir;

// Whether the keystrokes typed at a prompt leave the echo a replay writes:
// the answer typed straight, without edits, or Escape before anything.
bool typedStraight(const std::string& keys, int width) {
  LineInput line(0, 0, width);
  std::string echo;
  for (char c : keys) {
    std::string e;
    const LineInput::Status status = line.feed(c, e);
    echo += e;
    if (status == LineInput::Status::done) return echo == line.text();
    if (status == LineInput::Status::cancelled) return echo.empty();
  }
  return echo.empty();
}

std::string screenAndCursor(const ScreenModel& s) {
  return testing::screenDump(s) + "\ncursor " + std::to_string(s.cursorRow()) + "," +
         std::to_string(s.cursorColumn()) + (s.cursorVisible() ? " on" : " off");
}

// The runs of tests/streams/runs.txt reach every end a flight can have,
// with random keys and answers typed straight, edited and cancelled.
TEST(RecordReplay, EveryRunOfTheFixtureRecordsAndReplaysToTheSameEnd) {
  std::ifstream in(FLIGHTSIM_STREAMS_FILE, std::ios::binary);
  ASSERT_TRUE(in.good()) << FLIGHTSIM_STREAMS_FILE;
  TempDir dir;
  std::set<std::pair<int, int>> endings;
  int runs = 0;
  int sameBytes = 0;
  int withAnswers = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.front() == '#') continue;
    const auto run = testing::parseRun(line);
    ASSERT_TRUE(run);
    const auto& inputs = run->first;
    const auto& recorded = run->second;
    SCOPED_TRACE("seed " + std::to_string(inputs.seed));
    const std::filesystem::path file = dir / ("run" + std::to_string(runs++) + ".flight");

    testing::StreamConsole flown;
    flown.play(inputs);
    const Ending ending = testing::recordRun(flown, inputs.seed, file);
    // Recording never changes the flight.
    EXPECT_EQ(ending, recorded.ending);
    EXPECT_EQ(flown.length, recorded.length);
    EXPECT_EQ(flown.hash, recorded.hash);

    const Flight flight = testing::readBack(file);
    ASSERT_TRUE(flight.end);
    EXPECT_EQ(flight.end->ending, ending);
    EXPECT_EQ(flight.end->pass, static_cast<std::uint64_t>(flown.reads));
    EXPECT_EQ(flight.answerCount, flown.answersTaken.size());

    testing::StreamConsole replayCon;
    const testing::Replayed replayed = testing::replayOn(flight, replayCon);
    EXPECT_EQ(replayed.ending, ending);
    EXPECT_EQ(replayed.passes, flight.end->pass);
    EXPECT_FALSE(replayed.handOver);
    EXPECT_EQ(screenAndCursor(replayCon.screen), screenAndCursor(flown.screen));
    bool straight = true;
    for (std::size_t i = 0; i < flown.answersTaken.size(); ++i)
      straight = straight && typedStraight(flown.answersTaken[i], flown.promptMaxChars[i]);
    if (straight) {
      EXPECT_EQ(replayCon.length, flown.length);
      EXPECT_EQ(replayCon.hash, flown.hash);
      ++sameBytes;
      if (!flown.answersTaken.empty()) ++withAnswers;
    }
    endings.insert({static_cast<int>(ending.kind), ending.code});
    std::filesystem::remove(file);
  }
  EXPECT_GE(runs, 150);
  // Most runs type their answers straight, or have none: their bytes are
  // compared whole, some of them with answers.
  EXPECT_GE(sameBytes, runs / 2);
  EXPECT_GE(withAnswers, 5);
  EXPECT_GE(endings.size(), 13u);
}

// A console that stops the run the way the host does: a signal, a lost
// terminal or the quit question, at a key read, a pause or a prompt.
class StoppingConsole : public testing::FakeConsole {
 public:
  int stopAtRead = -1;
  bool stopAtPause = false;
  bool stopAtPrompt = false;
  int status = 130;

  std::string readKey() override {
    if (reads + 1 == stopAtRead) {
      ++reads;
      interruptWith = status;
      return {};
    }
    return FakeConsole::readKey();
  }
  void pause(int count) override {
    FakeConsole::pause(count);
    if (stopAtPause) interruptWith = status;
  }
  std::optional<TypedNumber> readNumber(std::string_view prompt, int maxChars) override {
    if (!stopAtPrompt) return FakeConsole::readNumber(prompt, maxChars);
    write(prompt);
    write("11");  // typed, then the signal came
    interruptWith = status;
    return std::nullopt;
  }
};

// The interruptions: each recorded with its status and replayed to the same
// stop, at the same pass, on the same screen.
TEST(RecordReplay, InterruptionsReplayToTheSameStop) {
  struct Case {
    const char* what;
    std::function<void(StoppingConsole&)> set;
    int status;
    const char* endLine;
  };
  const Case cases[] = {
      {"Ctrl-C in the briefing", [](StoppingConsole& c) { c.stopAtPause = true; }, 130,
       "end 0 interrupted 130"},
      {"quit question on the runway",
       [](StoppingConsole& c) {
         c.keys = {"l", "", "b"};
         c.stopAtRead = 40;
         c.status = 3;
       },
       3, "end 40 quit"},
      {"hang-up at the VOR prompt",
       [](StoppingConsole& c) {
         c.stopAtPrompt = true;
         c.status = 129;
       },
       129, "end 0 interrupted 129"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = dir / (std::string(c.what) + ".flight");
    StoppingConsole flown;
    c.set(flown);
    // The prompt needs the flight phase: the autopilot flies there and V is
    // pressed on its tenth pass en route.
    int enRoute = 0;
    const Ending ending = testing::recordRun(flown, 5, file, [&](Sim& sim) {
      if (!flown.stopAtPrompt) return;
      flown.keySource = [&, &sim = sim, next = testing::autopilotKeys(flown)]() -> std::string {
        std::string key = next();
        if (sim.phase == Phase::flight && ++enRoute == 10) return "V";
        return key;
      };
    });
    EXPECT_EQ(ending, Ending::interrupted(c.status));
    const std::string text = testing::readFile(file);
    std::string endLine = c.endLine;
    if (flown.stopAtPrompt) {
      // The V of the pass that was stopped, and no answer after it.
      endLine = "end " + std::to_string(flown.reads) + " interrupted 129";
      EXPECT_NE(text.find("key " + std::to_string(flown.reads) + " V\nclock "), std::string::npos)
          << text;
      EXPECT_EQ(text.find("answer"), std::string::npos) << text;
    }
    EXPECT_TRUE(text.ends_with(endLine + "\n")) << text;

    const Flight flight = testing::readBack(file);
    testing::FakeConsole replayCon;
    const testing::Replayed replayed = testing::replayOn(flight, replayCon);
    EXPECT_EQ(replayed.ending, ending);
    EXPECT_EQ(replayed.passes, static_cast<std::uint64_t>(flown.reads));
    EXPECT_EQ(screenAndCursor(replayCon.screen), screenAndCursor(flown.screen));
    // A flight stopped before its first pass replays as stopped from the
    // start: no briefing pause is sat through.
    if (flown.stopAtPause) {
      EXPECT_TRUE(replayCon.pauses.empty());
    }
  }
}

}  // namespace
}  // namespace flightsim
