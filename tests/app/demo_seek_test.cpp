// Going back and on in the demo, which records as it flies: the picture at
// any pass is the demo's then, flying on past the furthest pass flies the
// demo it would have been, and a take-over after going back records what a
// replay of the demo taken over there records.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "app/DemoSession.h"
#include "app/FlightFiles.h"
#include "app/ReplaySession.h"
#include "app/SeekKeys.h"
#include "recorder/FlightFixtures.h"
#include "seek/Watching.h"
#include "state/ExitStatus.h"
#include "support/FakeConsole.h"
#include "support/FlightFile.h"
#include "support/SeenPass.h"

namespace flightsim::app {
namespace {

using debrief::FlightMark;
using testing::FakeConsole;
using testing::sameCells;
using testing::Seen;
using testing::TempDir;

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The keys typed below at a pass ("" for none); after the hand-over, the
// player's.
using Typist = std::function<std::string(std::uint64_t pass)>;

// A demo flown in this process on a console of the test, recorded into
// file; every key read below is noted with what was on screen.
struct Demo {
  FakeConsole below;
  std::optional<autopilot::ApproachChart> chart;
  FlightHeader header;
  std::optional<DemoSession> session;
  std::vector<std::pair<std::uint64_t, Seen>> reads;
  Typist typist;

  Demo(float freq, const FlightHeader& h, const std::filesystem::path& file)
      : chart(autopilot::approachFor(freq)), header(h) {
    below.captureBytes = false;
    // A run that would never end fails instead.
    below.maxReads = 20000;
    session.emplace(*chart, header, below, below.screen);
    session->record(FlightWriter::toFile(file, header, WriterOptions{false}));
    below.keySource = [this] {
      const std::uint64_t pass = session->replay().pass();
      const Sim* sim = session->sim();
      reads.push_back({pass, Seen{below.screen, sim->fs.clockSec, sim->fs.fuelLbs}});
      return typist ? typist(pass) : std::string();
    };
  }
};

// One demo flown undisturbed: what it showed at each pass, its marks, its
// file and its ending.
struct Undisturbed {
  std::map<std::uint64_t, Seen> seen;
  std::vector<debrief::MarkedPass> marks;
  std::string file;
  Ending ending;
};

// The header of seed's demo to freq (dated now: the files of one test
// share it).
FlightHeader demoHeader(float freq, std::uint64_t seed) {
  return newFlightHeader(seed, 0, StartPoint::demo, freq);
}

Undisturbed flyUndisturbed(const FlightHeader& header, const TempDir& dir) {
  const auto path = dir / "undisturbed.flight";
  Demo demo(header.approach, header, path);
  Undisturbed u;
  u.ending = demo.session->fly();
  EXPECT_EQ(demo.session->rounds(), 1);
  for (auto& [pass, seen] : demo.reads) u.seen.emplace(pass, seen);
  u.file = fileText(path);
  std::string error;
  const std::optional<LoadedFlight> loaded = loadFlight(path.string(), Environment{}, error);
  EXPECT_TRUE(loaded) << error;
  if (loaded) u.marks = flightMarks(*loaded);
  // Found once the run is over: no pass of the demo goes to it.
  std::erase_if(u.marks, [](const auto& m) { return m.mark == FlightMark::stopped; });
  return u;
}

std::uint64_t markPass(const std::vector<debrief::MarkedPass>& marks, FlightMark m) {
  for (const auto& p : marks)
    if (p.mark == m) return static_cast<std::uint64_t>(p.pass);
  ADD_FAILURE() << "no mark " << debrief::markName(m);
  return 1;
}

// Where n presses of ] go from pass, in a demo that has shown the passes
// up to front; the mark before pass for [. From the marks of the
// undisturbed demo's file.
std::uint64_t marksOn(const std::vector<debrief::MarkedPass>& marks, std::uint64_t pass, int n,
                      std::uint64_t front) {
  for (int i = 0; i < n; ++i) {
    for (const auto& m : marks) {
      const auto at = static_cast<std::uint64_t>(m.pass);
      if (at > pass && at <= front) {
        pass = at;
        break;
      }
    }
  }
  return pass;
}
std::uint64_t markBefore(const std::vector<debrief::MarkedPass>& marks, std::uint64_t pass) {
  std::uint64_t before = 1;
  for (const auto& m : marks)
    if (static_cast<std::uint64_t>(m.pass) < pass) before = static_cast<std::uint64_t>(m.pass);
  return before;
}

// At the read of pass `at`, the keys typed; the pass the demo is to show
// next.
struct Step {
  std::uint64_t at;
  std::string keys;
  std::uint64_t expect;
};

// Types each step's keys as the host hands them on (one after another, each
// from where the one before went), at the furthest pass the demo has shown.
void typeSteps(Demo& demo, const std::vector<Step>& steps, std::size_t& next,
               std::vector<std::size_t>& takenAt) {
  demo.session->onWatchedPass({}, [&](std::uint64_t pass) -> std::optional<std::uint64_t> {
    if (next >= steps.size() || steps[next].at != pass) return std::nullopt;
    takenAt.push_back(demo.reads.size() - 1);
    std::optional<std::uint64_t> to;
    for (const char key : steps[next].keys)
      if (const auto t =
              seekTarget(key, to.value_or(pass), demo.session->front(), demo.session->marks()))
        to = t;
    ++next;
    return to;
  });
}

TEST(DemoSeek, EveryPictureAfterTheKeysIsTheDemosThenAndFlyingOnIsTheSameDemo) {
  struct Case {
    const char* what;
    float freq;
    std::uint64_t seed;
  };
  const Case demos[] = {{"the demo to 112.8", 112.8f, 3}, {"the demo to 115.9", 115.9f, 11}};
  for (const Case& c : demos) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const FlightHeader header = demoHeader(c.freq, c.seed);
    const Undisturbed u = flyUndisturbed(header, dir);
    ASSERT_EQ(u.ending, Ending::outcome(0));
    const std::uint64_t gate = markPass(u.marks, FlightMark::gate);
    const std::uint64_t flare = markPass(u.marks, FlightMark::flare);
    const std::uint64_t last = u.seen.rbegin()->first;
    ASSERT_GT(gate, 40u);
    // Flown live to gate + 5 first: the furthest pass shown.
    const std::uint64_t front = gate + 5;
    const std::uint64_t nextMark = marksOn(u.marks, gate - 6, 1, front);
    // Past the first front, the autopilot flies on to flare + 3, the next.
    const std::uint64_t twoBack = markBefore(u.marks, markBefore(u.marks, flare + 3));
    const std::uint64_t forward = marksOn(u.marks, twoBack - 29, 3, flare + 3);
    const std::vector<Step> steps = {
        {front, "<", front - 10},
        {front - 10, ",", front - 11},
        {front - 11, "]", marksOn(u.marks, front - 11, 1, front)},
        {nextMark, ".", nextMark + 1},
        {nextMark + 1, "[", markBefore(u.marks, nextMark + 1)},
        // On at most to the furthest pass shown; from there it flies on.
        {gate + 2, ">", front},
        {front, ">]", front + 1},
        {flare + 3, "[[", twoBack},
        {twoBack, "<<<", twoBack - 30},
        {twoBack - 30, ".]]]", forward},
        {forward, std::string(200, '<'), 1},
        {1, ">", 11},
    };
    const auto path = dir / "seek.flight";
    Demo demo(c.freq, header, path);
    std::size_t next = 0;
    std::vector<std::size_t> takenAt;
    typeSteps(demo, steps, next, takenAt);
    const Ending ending = demo.session->fly();
    EXPECT_EQ(next, steps.size()) << "steps not reached";
    EXPECT_EQ(ending, u.ending);
    EXPECT_EQ(demo.session->strayedAt(), 0u);
    ASSERT_EQ(takenAt.size(), next);
    for (std::size_t s = 0; s < takenAt.size(); ++s) {
      ASSERT_LT(takenAt[s] + 1, demo.reads.size());
      EXPECT_EQ(demo.reads[takenAt[s]].first, steps[s].at);
      EXPECT_EQ(demo.reads[takenAt[s] + 1].first, steps[s].expect)
          << "step " << s << ": " << steps[s].keys << " at " << steps[s].at;
    }
    EXPECT_EQ(demo.reads.back().first, last);
    for (const auto& [pass, seen] : demo.reads) {
      const auto it = u.seen.find(pass);
      ASSERT_NE(it, u.seen.end()) << "pass " << pass;
      EXPECT_TRUE(sameCells(seen.screen, it->second.screen)) << "pass " << pass;
      EXPECT_EQ(seen.clock, it->second.clock) << "pass " << pass;
      EXPECT_EQ(seen.fuel, it->second.fuel) << "pass " << pass;
    }
    // Recorded as it flew, back and on: the undisturbed demo's file.
    EXPECT_TRUE(fileText(path) == u.file) << fileText(path);
    EXPECT_EQ(demo.session->marks(), u.marks) << "the marks the keys go to";
  }
}

// A replay of the flight file at path on a console of the test, taken over
// as the program takes a replay over, the new flight recorded into out.
Ending replayTakenOver(const std::filesystem::path& path, const FlightHeader& header,
                       const std::filesystem::path& out, const Typist& typist) {
  std::string error;
  const std::optional<LoadedFlight> loaded = loadFlight(path.string(), Environment{}, error);
  EXPECT_TRUE(loaded) << error;
  if (!loaded) return {};
  FakeConsole below;
  below.captureBytes = false;
  ReplaySession session(*loaded, below, below.screen);
  below.keySource = [&] { return typist(session.replay().pass()); };
  session.onHandOver([&](const HandOver& h, RecordingConsole& rec) {
    const std::unique_ptr<FlightStream> replayed = flightEvents(*loaded);
    rec.recordTakeover(FlightWriter::toFile(out, header, WriterOptions{false}), loaded->flight,
                       *replayed, h.pass);
  });
  const Ending ending = session.fly();
  session.recording().finish(ending);
  return ending;
}

TEST(DemoSeek, ATakeOverAfterGoingBackRecordsWhatAReplayTakenOverThereRecords) {
  TempDir dir;
  const FlightHeader header = demoHeader(112.8f, 3);
  const Undisturbed u = flyUndisturbed(header, dir);
  const std::uint64_t enRoute = markPass(u.marks, FlightMark::enRoute);
  struct Case {
    const char* what;
    std::uint64_t front;  // flown live to here, then the keys
    std::string keys;
    std::uint64_t at;  // the pass where a key takes over
  };
  const Case cases[] = {
      {"at the front", enRoute + 40, "", enRoute + 40},
      {"ten passes back", enRoute + 60, "<", enRoute + 50},
      {"back to an event and on one", enRoute + 60, "[.", markBefore(u.marks, enRoute + 60) + 1},
      {"back thirty, then on to an event", enRoute + 60, "<<<]",
       marksOn(u.marks, enRoute + 30, 1, enRoute + 60)},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = dir / ("demo" + std::to_string(++n) + ".flight");
    const auto before = dir / ("before" + std::to_string(n) + ".flight");
    const auto replayed = dir / ("replayed" + std::to_string(n) + ".flight");
    // The take-over key at c.at, then the nose down into the ground.
    bool armed = c.keys.empty();
    Demo* flying = nullptr;
    const Typist player = [&](std::uint64_t pass) -> std::string {
      if (!armed) return {};
      if (pass == c.at) {
        // What a replay of the demo's file would fly from.
        if (flying != nullptr) std::filesystem::copy_file(path, before);
        return "a";
      }
      return pass > c.at + 1 && pass % 2 == 0 ? "8" : "";
    };
    Demo demo(112.8f, header, path);
    flying = &demo;
    demo.typist = player;
    demo.session->onWatchedPass({}, [&](std::uint64_t pass) -> std::optional<std::uint64_t> {
      if (armed || pass != c.front) return std::nullopt;
      armed = true;
      std::optional<std::uint64_t> to;
      for (const char key : c.keys)
        if (const auto t =
                seekTarget(key, to.value_or(pass), demo.session->front(), demo.session->marks()))
          to = t;
      EXPECT_EQ(to, c.at);
      return to;
    });
    std::optional<HandOver> handOver;
    demo.session->onHandOver([&](const HandOver& h) { handOver = h; });
    const Ending ending = demo.session->fly();
    ASSERT_TRUE(handOver);
    EXPECT_EQ(handOver->pass, c.at + 1);
    EXPECT_EQ(ending, Ending::outcome(1));
    ASSERT_TRUE(std::filesystem::exists(before));

    // The demo's file then was the undisturbed demo's, as far as it went.
    const std::string then = fileText(before);
    EXPECT_TRUE(u.file.starts_with(then)) << then;
    // Byte for byte what the replay of the demo's file writes, taken over
    // at the same pass with the same keys (and dated as the demo).
    flying = nullptr;
    EXPECT_EQ(replayTakenOver(dir / "undisturbed.flight", header, replayed, player), ending);
    const std::string text = fileText(path);
    EXPECT_TRUE(text == fileText(replayed)) << text << "\n---\n" << fileText(replayed);
    // Its first part is the undisturbed demo's up to the take-over.
    const std::string line = "takeover " + std::to_string(c.at + 1) + "\n";
    const std::size_t cut = text.find(line);
    ASSERT_NE(cut, std::string::npos) << text;
    EXPECT_TRUE(u.file.compare(0, cut, text, 0, cut) == 0) << text;
    // It replays to the same end as flown.
    const Flight f = testing::readBack(path);
    ASSERT_TRUE(f.end);
    EXPECT_EQ(f.end->ending, ending);
    FakeConsole again;
    again.captureBytes = false;
    const testing::Replayed r = testing::replayOn(f, again);
    EXPECT_EQ(r.ending, ending);
    EXPECT_EQ(r.passes, f.end->pass);
  }
  // Nothing is left beside the files but the files.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

// Stopped by a quit or a signal after going back, with no take-over: the
// file held the demo's keys up to the furthest pass, so it is cut back to
// the pass on screen as a take-over there would cut it, and ends there. It
// reads back whole (its end at the pass stopped on, after every key) and
// replays to that end; stopped at the front, nothing is cut.
TEST(DemoSeek, StoppedAfterGoingBackTheFileIsTheFlightAsItStoodThere) {
  TempDir dir;
  const FlightHeader header = demoHeader(112.8f, 3);
  const Undisturbed u = flyUndisturbed(header, dir);
  const std::uint64_t enRoute = markPass(u.marks, FlightMark::enRoute);
  struct Case {
    const char* what;
    std::uint64_t front;  // flown live to here, then the keys
    std::string keys;
    std::uint64_t at;  // the pass the stop comes on
    int status;
  };
  const Case cases[] = {
      {"a quit ten passes back", enRoute + 60, "<", enRoute + 50, exitstatus::quit},
      {"a signal back at an event", enRoute + 60, "[", markBefore(u.marks, enRoute + 60),
       exitstatus::ofSignal(SIGINT)},
      {"a signal back at the first pass", enRoute + 20, std::string(30, '<'), 1,
       exitstatus::ofSignal(SIGTERM)},
      {"a quit back and on to the front", enRoute + 40, "<>", enRoute + 40, exitstatus::quit},
      {"a quit at the front", enRoute + 40, "", enRoute + 40, exitstatus::quit},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = dir / ("stopped" + std::to_string(++n) + ".flight");
    Demo demo(112.8f, header, path);
    bool armed = false;
    demo.typist = [&](std::uint64_t pass) -> std::string {
      if ((armed || c.keys.empty()) && pass == c.at) demo.below.interruptWith = c.status;
      return {};
    };
    demo.session->onWatchedPass({}, [&](std::uint64_t pass) -> std::optional<std::uint64_t> {
      if (armed || pass != c.front) return std::nullopt;
      armed = true;
      std::optional<std::uint64_t> to;
      for (const char key : c.keys)
        if (const auto t =
                seekTarget(key, to.value_or(pass), demo.session->front(), demo.session->marks()))
          to = t;
      return to;
    });
    const Ending ending = demo.session->fly();
    EXPECT_EQ(ending, Ending::interrupted(c.status));
    EXPECT_EQ(ending.exitStatus(), c.status);
    EXPECT_EQ(demo.session->replay().pass(), c.at);
    EXPECT_EQ(demo.session->cutBack(), c.at < demo.session->front());
    EXPECT_TRUE(demo.session->writer().failure().empty()) << demo.session->writer().failure();
    EXPECT_EQ(demo.session->writer().path(), path);

    const std::string text = fileText(path);
    const Flight f = testing::readBack(path);
    ASSERT_TRUE(f.end) << text;
    EXPECT_EQ(f.end->pass, c.at);
    EXPECT_EQ(f.end->ending, ending);
    // The undisturbed demo's lines, up to the pass stopped on.
    const std::size_t clock = text.find("\nclock ");
    ASSERT_NE(clock, std::string::npos) << text;
    EXPECT_TRUE(u.file.compare(0, clock + 1, text, 0, clock + 1) == 0) << text;
    // ... and all of them: the undisturbed demo's next line is of a pass
    // from there on.
    const std::string next = u.file.substr(clock + 1, u.file.find('\n', clock + 1) - clock - 1);
    const std::size_t space = next.find(' ');
    ASSERT_NE(space, std::string::npos) << next;
    EXPECT_GE(std::stoull(next.substr(space + 1)), c.at) << next;
    FakeConsole again;
    again.captureBytes = false;
    const testing::Replayed r = testing::replayOn(f, again);
    EXPECT_EQ(r.ending, ending);
    EXPECT_EQ(r.passes, c.at);
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

// A host that pauses as the terminal and the page do: a replay key typed
// in the pause ends it, and the next pass read pauses again.
struct PausingHost : ReplayHost {
  std::vector<char> typed;
  bool pauseNext = false;
  std::string caption;
  void useReplayKeys(bool) override {}
  std::optional<char> takeReplayKey() override {
    if (typed.empty()) return std::nullopt;
    const char c = typed.front();
    typed.erase(typed.begin());
    return c;
  }
  void pauseAtNextPass() override { pauseNext = true; }
  void setCaption(std::string_view text) override { caption.assign(text); }
};

// Paused, a seek key that goes nowhere (] or > at the furthest pass, [ ,
// or < at the first) leaves the demo paused on the same pass with the same
// picture and row; a . at the furthest pass flies one pass on, as the demo
// flies on past it.
TEST(DemoSeek, PausedAKeyThatGoesNowhereStaysOnThePass) {
  TempDir dir;
  const FlightHeader header = demoHeader(112.8f, 3);
  const std::uint64_t front = 60;
  const std::string toFirst(7, '<');
  struct Case {
    const char* what;
    std::string keys;  // one typed in each pause, the first at front
    std::vector<std::uint64_t> pauses;
  };
  const Case cases[] = {
      {"] at the furthest pass", "]]", {front, front, front}},
      {"> at the furthest pass", ">", {front, front}},
      {". at the furthest pass", "..", {front, front + 1, front + 2}},
      {"[ , < at the first pass", toFirst + "[,<", {front, 50, 40, 30, 20, 10, 1, 1, 1, 1, 1}},
      {"back, on to the furthest, and ] there", "<>]", {front, front - 10, front, front}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Demo demo(112.8f, header, dir / ("paused" + std::to_string(++n) + ".flight"));
    PausingHost host;
    const seek::DemoWatch watch(*demo.session, host);
    struct Pause {
      std::uint64_t pass;
      ScreenModel screen;
      std::string row;
    };
    std::vector<Pause> pauses;
    std::size_t next = 0;
    demo.typist = [&](std::uint64_t pass) -> std::string {
      // P at the furthest pass, flown live.
      if (pass == front && pauses.empty()) host.pauseNext = true;
      if (!host.pauseNext) return {};
      host.pauseNext = false;
      pauses.push_back({pass, demo.below.screen, host.caption});
      if (next < c.keys.size()) {
        host.typed.push_back(c.keys[next++]);
        host.pauseNext = true;
      } else {
        demo.below.interruptWith = exitstatus::quit;
      }
      return {};
    };
    EXPECT_EQ(demo.session->fly(), Ending::interrupted(exitstatus::quit));
    std::vector<std::uint64_t> at;
    for (const Pause& p : pauses) at.push_back(p.pass);
    EXPECT_EQ(at, c.pauses);
    for (std::size_t i = 1; i < pauses.size(); ++i) {
      if (pauses[i].pass != pauses[i - 1].pass) continue;
      EXPECT_TRUE(sameCells(pauses[i].screen, pauses[i - 1].screen)) << "pause " << i;
      EXPECT_EQ(pauses[i].row, pauses[i - 1].row) << "pause " << i;
    }
  }
}

}  // namespace
}  // namespace flightsim::app
