// The replay's hand-overs: a key that takes over, a file cut short (also in
// the middle of a prompt), and parts that fly unwatched; and the flight
// recorded from a take-over, which replays in its turn.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "program/Program.h"
#include "recorder/FlightFixtures.h"
#include "recorder/FlightReader.h"
#include "recorder/RecordingConsole.h"
#include "replay/FileKeys.h"
#include "replay/ReplayConsole.h"
#include "support/DebriefFlight.h"
#include "support/FlightFile.h"
#include "support/Golden.h"
#include "terminal/Repaint.h"

namespace flightsim {
namespace {

using testing::TempDir;

// A console below the replay that keeps the length of the byte stream at
// each key read, gives a take-over key at one read, and then the player's
// keys.
class PlayerConsole : public testing::FakeConsole {
 public:
  int takeOverAt = -1;  // the read that hands back a key
  std::string takeOverKey = "L";
  std::string playerKey;  // every read after the take-over key
  std::vector<std::size_t> marks;

  std::string readKey() override {
    marks.push_back(bytes.size());
    const std::string k = FakeConsole::readKey();
    // A flight that goes wrong fails instead of flying on for ever.
    if (reads > 20000) interruptWith = 124;
    if (reads == takeOverAt) return takeOverKey;
    if (takeOverAt > 0 && reads > takeOverAt) return playerKey;
    return k;
  }
};

// The lines of a flight file from its first event on (the header aside).
std::vector<std::string> eventLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  bool events = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("start ")) {
      events = true;
      continue;
    }
    if (events && !line.starts_with("date ")) out.push_back(line);
  }
  return out;
}

std::uint64_t passOf(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  std::uint64_t pass = 0;
  in >> word >> pass;
  return pass;
}

// A landing at 112.8 flown by the test pilot, with its typed answers and
// its capture, and the bytes and screen it was flown with.
struct Landing {
  TempDir dir;
  std::string text;
  Flight flight;
  PlayerConsole flown;
  Ending ending;
  Landing() {
    testing::DebriefPlan plan;
    plan.approach = 112.8f;
    ending = testing::recordPilotFlight(plan, 3, flown, dir / "landing.flight");
    text = testing::readFile(dir / "landing.flight");
    flight = testing::readBack(dir / "landing.flight");
  }
  // The file's text up to (not including) the first line of pass `pass`
  // or later, with no end.
  std::string cutBefore(std::uint64_t pass) const {
    std::string out;
    std::istringstream in(text);
    bool events = false;
    for (std::string line; std::getline(in, line);) {
      const bool input = line.starts_with("key ") || line.starts_with("answer ");
      events = events || input;
      if (events && !input) continue;  // the summary lines go: it was cut short
      if (events && passOf(line) >= pass) break;
      out += line + "\n";
    }
    return out;
  }
};

const Landing& landing() {
  static const Landing l;
  return l;
}

// What the replay ran into, and the new file recorded from the take-over.
struct TakeOver {
  Ending ending;
  int told = 0;
  std::optional<HandOver> handOver;
  std::string newText;
};

TakeOver replayAndTakeOver(const Flight& flight, PlayerConsole& below,
                           const std::filesystem::path& newFile) {
  FileKeys keys(flight);
  ReplayConsole replay(below, below.screen);
  replay.addPart(keys);
  RecordingConsole rec(replay);
  TakeOver t;
  replay.onHandOver([&](const HandOver& h) {
    ++t.told;
    WriterOptions quick;
    quick.syncEachLine = false;
    rec.recordTakeover(
        FlightWriter::toFile(newFile, testing::testHeader(flight.header.seed), quick), flight,
        h.pass);
  });
  SeededRandom random(flight.header.seed);
  Sim sim(rec, random);
  rec.watch(sim.fs);
  t.ending = runProgram(sim);
  rec.finish(t.ending);
  EXPECT_EQ(rec.writer().failure(), "");
  t.handOver = replay.handOver();
  if (t.told > 0) t.newText = testing::readFile(newFile);
  return t;
}

// The flight recorded from a take-over flies again from its file to the
// same end, on the same screen.
void expectReplaysAs(const std::filesystem::path& file, const Ending& ending,
                     const ScreenModel& screen) {
  const Flight again = testing::readBack(file);
  testing::FakeConsole con;
  const testing::Replayed r = testing::replayOn(again, con);
  EXPECT_EQ(r.ending, ending);
  EXPECT_FALSE(r.handOver);
  EXPECT_EQ(testing::screenDump(con.screen), testing::screenDump(screen));
}

TEST(ReplayConsole, AKeyTakesOverFromTheNextPassAndIsNotActedOn) {
  const Landing& l = landing();
  ASSERT_EQ(l.ending, Ending::outcome(0));
  // Take over on the pass of the first frequency typed: that pass still
  // flies the file's key and answer; then the player dives into the ground.
  ASSERT_FALSE(l.flight.answers.empty());
  const std::uint64_t at = l.flight.answers.front().pass;
  TempDir dir;
  PlayerConsole below;
  below.takeOverAt = static_cast<int>(at);
  below.playerKey = "8";
  const TakeOver t = replayAndTakeOver(l.flight, below, dir / "taken.flight");

  EXPECT_EQ(t.told, 1);
  ASSERT_TRUE(t.handOver);
  EXPECT_EQ(t.handOver->pass, at + 1);
  EXPECT_EQ(t.handOver->reason, HandOver::Reason::key);
  EXPECT_FALSE(t.handOver->inPrompt);
  EXPECT_EQ(t.ending, Ending::outcome(1));
  // Up to the read after the take-over key everything went out as flown:
  // the "L" changed nothing.
  ASSERT_GT(below.marks.size(), at + 1);
  ASSERT_GT(l.flown.marks.size(), at + 1);
  EXPECT_EQ(below.marks[at], l.flown.marks[at]);
  EXPECT_EQ(below.bytes.substr(0, below.marks[at]), l.flown.bytes.substr(0, l.flown.marks[at]));

  // The new file: the replayed part as it was, the take-over, the player's
  // keys.
  const std::vector<std::string> was = eventLines(l.text);
  const std::vector<std::string> now = eventLines(t.newText);
  std::size_t i = 0;
  for (; i < was.size() && passOf(was[i]) <= at; ++i) {
    ASSERT_LT(i, now.size());
    EXPECT_EQ(now[i], was[i]);
  }
  ASSERT_LT(i + 1, now.size());
  EXPECT_EQ(now[i], "takeover " + std::to_string(at + 1));
  EXPECT_EQ(now[i + 1], "key " + std::to_string(at + 1) + " 8");
  for (std::size_t j = i + 1; j < now.size(); ++j) {
    if (now[j].starts_with("key ")) {
      EXPECT_TRUE(now[j].ends_with(" 8")) << now[j];
    }
  }
  EXPECT_TRUE(t.newText.ends_with(" report 1\n")) << t.newText;
  expectReplaysAs(dir / "taken.flight", t.ending, below.screen);
}

TEST(ReplayConsole, AFileCutShortFliesToItsLastLineThenStopsOrHandsOver) {
  const Landing& l = landing();
  ASSERT_FALSE(l.flight.answers.empty()) << "the landing typed no answer";
  // Cut in the middle of the en-route flight, after some key.
  const std::uint64_t cut = l.flight.answers.back().pass + 3;
  TempDir dir;
  testing::writeFile(dir / "cut.flight", l.cutBefore(cut));
  const Flight cutFlight = testing::readBack(dir / "cut.flight");
  ASSERT_FALSE(cutFlight.end);
  const std::uint64_t last = cutFlight.lastPass;

  // Nobody to take over (the debrief): the run stops after the last line.
  {
    PlayerConsole below;
    const testing::Replayed r = testing::replayOn(cutFlight, below);
    EXPECT_EQ(r.ending, Ending::interrupted(ReplayConsole::statusPartsOver));
    EXPECT_EQ(r.passes, last + 1);
    EXPECT_FALSE(r.handOver);
    // It followed the flight to there, byte for byte.
    ASSERT_EQ(below.marks.size(), last);
    EXPECT_EQ(below.bytes.substr(0, below.marks[last - 1]),
              l.flown.bytes.substr(0, l.flown.marks[last - 1]));
  }
  // A player: the controls pass from the pass after the last line.
  {
    PlayerConsole below;
    below.takeOverAt = static_cast<int>(last) + 1;
    below.takeOverKey = "8";
    below.playerKey = "8";
    const TakeOver t = replayAndTakeOver(cutFlight, below, dir / "taken.flight");
    ASSERT_TRUE(t.handOver);
    EXPECT_EQ(t.handOver->pass, last + 1);
    EXPECT_EQ(t.handOver->reason, HandOver::Reason::partsOver);
    EXPECT_EQ(t.told, 1);
    EXPECT_NE(t.newText.find("takeover " + std::to_string(last + 1) + "\nkey " +
                             std::to_string(last + 1) + " 8\n"),
              std::string::npos)
        << t.newText;
    expectReplaysAs(dir / "taken.flight", t.ending, below.screen);
  }
}

TEST(ReplayConsole, AFileCutAtAPromptHandsThePromptToThePlayer) {
  const Landing& l = landing();
  ASSERT_FALSE(l.flight.answers.empty()) << "the landing typed no answer";
  const RecordedAnswer& first = l.flight.answers.front();
  // The key line that opened the prompt is in; its answer is not.
  std::string text = l.cutBefore(first.pass);
  text += "key " + std::to_string(first.pass) + " " + l.flight.keyAt(first.pass) + "\n";
  TempDir dir;
  testing::writeFile(dir / "cut.flight", text);
  const Flight cutFlight = testing::readBack(dir / "cut.flight");

  PlayerConsole below;
  below.answers = {
      "1\x7f"
      "115.9\r"};
  below.takeOverAt = static_cast<int>(first.pass) + 1;
  below.takeOverKey = "8";
  below.playerKey = "8";
  const TakeOver t = replayAndTakeOver(cutFlight, below, dir / "taken.flight");
  ASSERT_TRUE(t.handOver);
  EXPECT_EQ(t.handOver->pass, first.pass);
  EXPECT_TRUE(t.handOver->inPrompt);
  EXPECT_EQ(below.prompts, std::vector<std::string>{"VOR FREQ "});
  const std::string p = std::to_string(first.pass);
  EXPECT_NE(t.newText.find("takeover " + p + "\nkey " + p + " " + l.flight.keyAt(first.pass) +
                           "\nanswer " + p + " frequency 115.9\n"),
            std::string::npos)
      << t.newText;
  expectReplaysAs(dir / "taken.flight", t.ending, below.screen);
}

// Cut right after the pass that captured the approach, before its capture
// line: the flight taken over still says where the approach was captured.
TEST(ReplayConsole, ACaptureTheCutFileLacksIsRecordedBeforeTheTakeOver) {
  const Landing& l = landing();
  ASSERT_TRUE(l.flight.capture);
  const std::uint64_t c = l.flight.capture->pass;
  std::string text = l.cutBefore(c + 1);
  // A key the game ignores, so that the file flies the capture pass itself.
  if (l.flight.keyAt(c).empty()) text += "key " + std::to_string(c) + " x\n";
  TempDir dir;
  testing::writeFile(dir / "cut.flight", text);
  const Flight cutFlight = testing::readBack(dir / "cut.flight");
  ASSERT_FALSE(cutFlight.capture);

  PlayerConsole below;
  below.takeOverAt = static_cast<int>(c) + 1;
  below.takeOverKey = "M";
  below.playerKey = "M";  // a missed approach, on the approach
  const TakeOver t = replayAndTakeOver(cutFlight, below, dir / "taken.flight");
  EXPECT_EQ(t.ending, Ending::outcome(10));
  std::string capture = "capture " + std::to_string(c) + " ";
  appendFloat(capture, l.flight.capture->frequency);
  EXPECT_NE(t.newText.find(capture + "\ntakeover " + std::to_string(c + 1) + "\n"),
            std::string::npos)
      << t.newText;
  expectReplaysAs(dir / "taken.flight", t.ending, below.screen);
}

// Keys for passes first..last, watched or not.
class ScriptKeys final : public KeySource {
 public:
  ScriptKeys(std::uint64_t first, std::vector<std::string> keys, bool watched)
      : first_(first), keys_(std::move(keys)), watched_(watched) {}
  bool flies(std::uint64_t pass, const ScreenModel&) override {
    return pass < first_ + keys_.size();
  }
  std::string key(std::uint64_t pass) override { return keys_.at(pass - first_); }
  SourceAnswer answer(std::uint64_t, std::string_view) override { return {}; }
  bool watched() const override { return watched_; }

 private:
  std::uint64_t first_;
  std::vector<std::string> keys_;
  bool watched_;
};

// An unwatched part asks the console below for nothing and sends it
// nothing: no key, no pause, no byte; the first watched pass paints it the
// picture whole, and the parts after it fly on from where it left, as one
// flight.
TEST(ReplayConsole, UnwatchedPartsRunWithoutTheConsoleBelow) {
  std::vector<std::string> keys(60, "");
  keys[2] = "l";
  keys[4] = "b";
  keys[6] = "f";
  keys[40] = "6";
  // The same keys typed at a console as one player.
  PlayerConsole whole;
  whole.keys.assign(keys.begin(), keys.end());
  whole.keySource = [&] {
    whole.interruptWith = 130;
    return std::string{};
  };
  SeededRandom r1(9);
  Sim s1(whole, r1);
  EXPECT_EQ(runProgram(s1), Ending::interrupted(130));

  ScriptKeys unseen(1, {keys.begin(), keys.begin() + 30}, false);
  ScriptKeys seen(31, {keys.begin() + 30, keys.end()}, true);
  PlayerConsole below;
  ReplayConsole replay(below, below.screen, ReplayConsole::After::stop);
  replay.addPart(unseen);
  replay.addPart(seen);
  SeededRandom r2(9);
  Sim s2(replay, r2);
  EXPECT_EQ(runProgram(s2), Ending::interrupted(ReplayConsole::statusPartsOver));
  EXPECT_EQ(below.reads, 30);         // passes 31 to 60
  EXPECT_TRUE(below.pauses.empty());  // the briefing flew unwatched
  // The departure's discard of type-ahead stays with the unseen part: keys
  // typed below meanwhile (one to go to another pass) are the viewer's.
  EXPECT_GT(whole.discards, 0);
  EXPECT_EQ(below.discards, 0);
  ScreenModel at31;
  at31.feed(whole.bytes.substr(0, whole.marks.at(30)));
  const std::string painted = repaint(at31);
  ASSERT_FALSE(below.marks.empty());
  EXPECT_EQ(below.bytes.substr(0, below.marks[0]), painted);
  EXPECT_EQ(below.bytes.substr(painted.size()), whole.bytes.substr(whole.marks.at(30)));
  EXPECT_EQ(testing::screenDump(below.screen), testing::screenDump(whole.screen));
}

}  // namespace
}  // namespace flightsim

namespace flightsim {
namespace {

// The demonstration flight's way: a pilot's part watched, then the player;
// the whole flight recorded, the take-over line where the player came in.
TEST(ReplayConsole, APilotsPartThenThePlayerRecordedAsOneFlight) {
  std::vector<std::string> keys(60, "");
  keys[1] = "l";
  keys[3] = "b";
  keys[5] = "f";
  ScriptKeys pilot(1, keys, true);
  PlayerConsole below;
  below.takeOverAt = 40;
  below.takeOverKey = "l";
  below.playerKey = "6";
  ReplayConsole replay(below, below.screen);
  replay.addPart(pilot);
  RecordingConsole rec(replay);
  TempDir dir;
  WriterOptions quick;
  quick.syncEachLine = false;
  rec.record(FlightWriter::toFile(dir / "demo.flight", testing::testHeader(2), quick));
  replay.onHandOver([&](const HandOver& h) { rec.takeover(h.pass); });
  SeededRandom random(2);
  Sim sim(rec, random);
  rec.watch(sim.fs);
  const Ending ending = runProgram(sim);
  rec.finish(ending);
  EXPECT_EQ(ending, Ending::takeoffFailure(2));  // steered off the runway
  EXPECT_GT(below.discards, 0);                  // a watched departure discards as a player's

  const Flight f = testing::readBack(dir / "demo.flight");
  EXPECT_EQ(f.takeovers, std::vector<std::uint64_t>{41});
  ASSERT_GE(f.keys.size(), 4u);
  EXPECT_EQ(f.keys[0], (RecordedKey{2, 'l'}));
  EXPECT_EQ(f.keys[1], (RecordedKey{4, 'b'}));
  EXPECT_EQ(f.keys[2], (RecordedKey{6, 'f'}));
  for (std::size_t i = 3; i < f.keys.size(); ++i) {
    EXPECT_EQ(f.keys[i].key, '6');
    EXPECT_GE(f.keys[i].pass, 41u);
  }
  const std::string text = testing::readFile(dir / "demo.flight");
  EXPECT_NE(text.find("takeover 41\nkey 41 6\n"), std::string::npos) << text;
  expectReplaysAs(dir / "demo.flight", ending, below.screen);
}

}  // namespace
}  // namespace flightsim
