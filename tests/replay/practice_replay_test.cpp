// Practice starts recorded from their hand-over, then replayed and re-flown
// for the debrief: the autopilot flies the way to the point again from the
// seed, unseen, and the file's keys fly from there, to the same end on the
// same screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "autopilot/PilotKeys.h"
#include "program/Program.h"
#include "recorder/FlightFixtures.h"
#include "replay/FlightParts.h"
#include "support/AutopilotKeys.h"
#include "support/DebriefFlight.h"
#include "support/FlightFile.h"
#include "support/Golden.h"

namespace flightsim {
namespace {

using autopilot::PracticePoint;
using testing::TempDir;

// Who flies from the hand-over, given the host to type at.
using Player = std::function<void(testing::FakeConsole&)>;

void noKeys(testing::FakeConsole&) {}

// The program's autopilot as a player handed the controls, reading the
// host's picture and typing its answers there.
Player freshAutopilot(float freq) {
  return [freq](testing::FakeConsole& host) { testing::flyWithAutopilot(host, freq, {}, 3000); };
}

// Tunes another station and cancels a radial, then puts the nose down into
// the ground: typed answers in the player's part of the file.
void tuneThenDive(testing::FakeConsole& host) {
  host.keys = {"V", "", "R", "", "8", "8", "8", "8", "8", "8", "8", "8"};
  host.answers = {"112.7\r", "\x1b"};
}

struct Case {
  const char* what;
  float freq;
  PracticePoint point;
  Player player;
  Ending ending;
};

TEST(PracticeReplay, ARecordedPracticeStartReplaysToTheSameEndOnTheSameScreen) {
  const Case cases[] = {
      {"final at 112.8, no keys", 112.8f, PracticePoint::final, noKeys, Ending::outcome(3)},
      {"final at 112.2, landed", 112.2f, PracticePoint::final, freshAutopilot(112.2f),
       Ending::outcome(0)},
      {"final at 116.4, landed", 116.4f, PracticePoint::final, freshAutopilot(116.4f),
       Ending::outcome(0)},
      {"gate at 115.9, tuned, then into the ground", 115.9f, PracticePoint::gate, tuneThenDive,
       Ending::outcome(1)},
      {"gate at 112.7, no keys", 112.7f, PracticePoint::gate, noKeys, Ending::interrupted(124)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    testing::FakeConsole host;
    host.maxReads = 300;
    c.player(host);
    const testing::PracticeRecording flown =
        testing::recordPracticeFlight(6, c.freq, c.point, host, dir / "p.flight");
    ASSERT_EQ(flown.ending, c.ending);
    ASSERT_TRUE(flown.handOver);
    const std::uint64_t from = flown.handOver->pass;

    // The file: its start, the hand-over, and only the player's inputs.
    const Flight f = testing::readBack(dir / "p.flight");
    EXPECT_EQ(f.header.start,
              c.point == PracticePoint::gate ? StartPoint::gate : StartPoint::final);
    EXPECT_EQ(f.header.approach, c.freq);
    EXPECT_EQ(f.takeovers, std::vector<std::uint64_t>{from});
    for (const RecordedKey& k : f.keys) EXPECT_GE(k.pass, from);
    for (const RecordedAnswer& a : f.answers) EXPECT_GE(a.pass, from);
    if (c.point == PracticePoint::final) {
      ASSERT_TRUE(f.capture);
      EXPECT_EQ(f.capture->pass, from - 1);
    }
    ASSERT_TRUE(f.end);
    EXPECT_EQ(f.end->ending, c.ending);

    // Replayed: the same end, at the same pass, on the same screen, the
    // way to the point unseen again.
    testing::FakeConsole again;
    const testing::Replayed r = testing::replayOn(f, again);
    EXPECT_EQ(r.ending, c.ending);
    EXPECT_EQ(r.passes, f.end->pass);
    EXPECT_FALSE(r.handOver);
    EXPECT_EQ(testing::screenDump(again.screen), testing::screenDump(host.screen));
    EXPECT_EQ(again.bytes, host.bytes);
    EXPECT_EQ(again.reads, host.reads);
  }
}

// Re-flown for the debrief: a sample for every pass from the departure on,
// the approach from the first pass of a final start, and the recorded end.
TEST(PracticeReplay, ADebriefReFliesTheWayThereAndThePlayersPart) {
  TempDir dir;
  testing::FakeConsole host;
  host.maxReads = 300;
  const testing::PracticeRecording flown =
      testing::recordPracticeFlight(4, 112.8f, PracticePoint::final, host, dir / "p.flight");
  ASSERT_EQ(flown.ending, Ending::outcome(3));
  ASSERT_TRUE(flown.handOver);
  const Flight f = testing::readBack(dir / "p.flight");
  ASSERT_TRUE(f.end);

  FlightParts parts(f);
  ASSERT_NE(parts.pilot(), nullptr);
  const testing::Reflown reflown = testing::reflyUnseen(f, parts);
  const debrief::FlightRecord& record = reflown.record;
  EXPECT_EQ(reflown.ending, Ending::outcome(3));
  EXPECT_EQ(parts.wentDifferently(), "");
  EXPECT_EQ(parts.pilot()->reachedAt(), flown.handOver->pass);
  ASSERT_EQ(record.passes.size(), f.end->pass);
  // The samples looked at below: the first, the hand-over's and the one
  // before it.
  ASSERT_GE(flown.handOver->pass, 2u);
  ASSERT_GE(record.passes.size(), flown.handOver->pass);
  EXPECT_EQ(record.passes.front().pass, 1);
  EXPECT_EQ(record.passes.front().phase, debrief::PassPhase::departure);
  const debrief::PassSample& first = record.passes.at(flown.handOver->pass - 1);
  EXPECT_EQ(first.pass, static_cast<std::int32_t>(flown.handOver->pass));
  EXPECT_EQ(first.phase, debrief::PassPhase::approach);
  EXPECT_EQ(record.passes.at(flown.handOver->pass - 2).phase, debrief::PassPhase::enRoute);
  EXPECT_TRUE(record.captured);
  EXPECT_EQ(record.approachFreq, 112.8f);
}

// A file whose hand-over is not where this program's autopilot reaches the
// point (another version flew it, or it was edited): it says so.
TEST(PracticeReplay, AHandOverElsewhereIsToldAsFlyingDifferently) {
  TempDir dir;
  testing::FakeConsole host;
  host.maxReads = 300;
  const testing::PracticeRecording flown =
      testing::recordPracticeFlight(4, 112.8f, PracticePoint::gate, host, dir / "p.flight");
  ASSERT_TRUE(flown.handOver);
  const std::uint64_t from = flown.handOver->pass;
  std::string text = testing::readFile(dir / "p.flight");
  const std::string line = "takeover " + std::to_string(from) + "\n";
  ASSERT_NE(text.find(line), std::string::npos) << text;
  text.replace(text.find(line), line.size(), "takeover " + std::to_string(from - 7) + "\n");
  testing::writeFile(dir / "moved.flight", text);
  const Flight moved = testing::readBack(dir / "moved.flight");

  FlightParts parts(moved);
  testing::FakeConsole again;
  ReplayConsole replay(again, again.screen, ReplayConsole::After::stop);
  parts.addTo(replay);
  SeededRandom random(moved.header.seed);
  Sim sim(replay, random);
  runProgram(sim);
  EXPECT_EQ(parts.wentDifferently(),
            "the autopilot reached the gate of 112.8 at pass " + std::to_string(from) +
                ", the recording hands over at pass " + std::to_string(from - 7));

  // A start at a station without an approach has no autopilot's part.
  std::string none = text;
  none.replace(none.find("start gate 112.8"), 16, "start gate 113.8");
  testing::writeFile(dir / "none.flight", none);
  const Flight noApproach = testing::readBack(dir / "none.flight");
  EXPECT_FALSE(practiceApproach(noApproach.header));
  EXPECT_EQ(FlightParts(noApproach).pilot(), nullptr);
}

}  // namespace
}  // namespace flightsim
