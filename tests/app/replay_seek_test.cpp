// Going to any pass of a replay: the picture, the clock and the fuel are the
// flight's at that pass, and a take-over from there records the flight the
// player flies.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/FlightFiles.h"
#include "app/ReplaySession.h"
#include "recorder/FlightFixtures.h"
#include "recorder/FlightReader.h"
#include "support/DebriefFlight.h"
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

// A flight file flown by the autopilot and loaded as a replay loads it.
struct RecordedFlight {
  TempDir dir;
  std::optional<LoadedFlight> loaded;

  RecordedFlight(float approach, std::uint64_t seed) {
    testing::DebriefPlan plan;
    plan.approach = approach;
    FakeConsole con;
    con.captureBytes = false;
    const auto path = dir / "flown.flight";
    testing::recordPilotFlight(plan, seed, con, path);
    std::string error;
    loaded = loadFlight(path.string(), Environment{}, error);
    EXPECT_TRUE(loaded) << error;
  }
};

// The console below a replay that notes what it shows at each key read, in
// the round flying then.
struct Watcher {
  FakeConsole below;
  std::optional<ReplaySession> session;
  // Every key read below, in order: the pass and what was on screen.
  std::vector<std::pair<std::uint64_t, Seen>> reads;

  explicit Watcher(const LoadedFlight& loaded) {
    below.captureBytes = false;
    session.emplace(loaded, below, below.screen, ReplayConsole::After::stop);
    below.keySource = [this] {
      const Sim* sim = session->sim();
      reads.push_back(
          {session->replay().pass(), Seen{below.screen, sim->fs.clockSec, sim->fs.fuelLbs}});
      return std::string();
    };
  }
};

std::map<std::uint64_t, Seen> asFlown(const LoadedFlight& loaded, Ending& ending) {
  Watcher w(loaded);
  ending = w.session->fly();
  std::map<std::uint64_t, Seen> byPass;
  for (auto& [pass, seen] : w.reads) byPass.emplace(pass, seen);
  return byPass;
}

std::uint64_t markPass(const std::vector<debrief::MarkedPass>& marks, FlightMark m) {
  for (const auto& p : marks)
    if (p.mark == m) return static_cast<std::uint64_t>(p.pass);
  ADD_FAILURE() << "no mark " << debrief::markName(m);
  return 1;
}

TEST(ReplaySeek, EveryPictureAfterGoingToAPassIsTheFlightsThen) {
  struct Case {
    const char* what;
    float approach;
    std::uint64_t seed;
  };
  const Case flights[] = {{"a landing at 112.8", 112.8f, 7}, {"a landing at 115.9", 115.9f, 31}};
  for (const Case& c : flights) {
    SCOPED_TRACE(c.what);
    RecordedFlight flight(c.approach, c.seed);
    ASSERT_TRUE(flight.loaded);
    Ending flownEnding;
    const std::map<std::uint64_t, Seen> flown = asFlown(*flight.loaded, flownEnding);
    const std::uint64_t last = flown.rbegin()->first;
    const auto marks = flightMarks(*flight.loaded);
    const std::uint64_t gate = markPass(marks, FlightMark::gate);
    const std::uint64_t flare = markPass(marks, FlightMark::flare);
    ASSERT_GT(gate, 20u);
    // Each step: at the pass shown, go to another. Back by one and by ten,
    // forward by one and by ten, to marks both ways, to the first pass from
    // the last and back to the end.
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> steps = {
        {gate, gate - 1}, {gate - 1, gate - 11}, {gate - 11, gate - 10}, {gate - 10, gate},
        {gate, flare},    {flare, gate},         {gate, last},           {last, 1},
        {1, flare - 10},
    };
    Watcher w(*flight.loaded);
    std::size_t next = 0;
    // The read each step was taken at.
    std::vector<std::size_t> takenAt;
    w.session->onWatchedPass({}, [&](std::uint64_t pass) -> std::optional<std::uint64_t> {
      if (next < steps.size() && steps[next].first == pass) {
        takenAt.push_back(w.reads.size() - 1);
        return steps[next++].second;
      }
      return std::nullopt;
    });
    const Ending ending = w.session->fly();
    EXPECT_EQ(next, steps.size()) << "steps not reached";
    EXPECT_EQ(ending, flownEnding);
    EXPECT_EQ(w.session->rounds(), static_cast<int>(steps.size()) + 1);
    // Right after each step, the pass gone to is the one on screen.
    ASSERT_EQ(takenAt.size(), steps.size());
    for (std::size_t step = 0; step < steps.size(); ++step) {
      ASSERT_LT(takenAt[step] + 1, w.reads.size());
      EXPECT_EQ(w.reads[takenAt[step]].first, steps[step].first) << "step " << step;
      EXPECT_EQ(w.reads[takenAt[step] + 1].first, steps[step].second) << "step " << step;
    }
    for (const auto& [pass, seen] : w.reads) {
      const auto it = flown.find(pass);
      ASSERT_NE(it, flown.end()) << "pass " << pass;
      EXPECT_TRUE(sameCells(seen.screen, it->second.screen)) << "pass " << pass;
      EXPECT_EQ(seen.clock, it->second.clock) << "pass " << pass;
      EXPECT_EQ(seen.fuel, it->second.fuel) << "pass " << pass;
    }
  }
}

TEST(ReplaySeek, WatchingFromAPassPaintsTheFlightsPictureThere) {
  RecordedFlight flight(112.8f, 7);
  ASSERT_TRUE(flight.loaded);
  Ending flownEnding;
  const auto flown = asFlown(*flight.loaded, flownEnding);
  for (const std::uint64_t from : {std::uint64_t{2}, std::uint64_t{40}, flown.rbegin()->first}) {
    Watcher w(*flight.loaded);
    EXPECT_EQ(w.session->fly(from), flownEnding);
    ASSERT_FALSE(w.reads.empty());
    EXPECT_EQ(w.reads.front().first, from);
    EXPECT_TRUE(sameCells(w.reads.front().second.screen, flown.at(from).screen)) << from;
    // Nothing before it was painted or paced.
    EXPECT_TRUE(w.below.pauses.empty()) << from;
  }
}

TEST(ReplaySeek, MarksComeInFlightOrderAndNamePasses) {
  RecordedFlight flight(112.8f, 7);
  ASSERT_TRUE(flight.loaded);
  const auto marks = flightMarks(*flight.loaded);
  std::vector<FlightMark> seen;
  std::int32_t pass = 0;
  for (const auto& m : marks) {
    EXPECT_GE(m.pass, pass) << debrief::markName(m.mark);
    pass = m.pass;
    if (m.mark != FlightMark::vorTuned) seen.push_back(m.mark);
  }
  const std::vector<FlightMark> landing = {FlightMark::brakesReleased, FlightMark::liftOff,
                                           FlightMark::climbOutDone,   FlightMark::enRoute,
                                           FlightMark::gate,           FlightMark::capture,
                                           FlightMark::thousandFeet,   FlightMark::fiveHundredFeet,
                                           FlightMark::flare,          FlightMark::touchdown,
                                           FlightMark::stopped};
  EXPECT_EQ(seen, landing);
  std::string error;
  EXPECT_EQ(findPass("gate", marks, 100000, error), markPass(marks, FlightMark::gate));
  EXPECT_EQ(findPass("Lift-Off", marks, 100000, error), markPass(marks, FlightMark::liftOff));
  EXPECT_EQ(findPass("1000-ft", marks, 100000, error), markPass(marks, FlightMark::thousandFeet));
  EXPECT_EQ(findPass("12", marks, 100000, error), 12u);
  EXPECT_FALSE(findPass("0", marks, 100, error));
  EXPECT_FALSE(findPass("101", marks, 100, error));
  EXPECT_FALSE(findPass("12x", marks, 100, error));
  EXPECT_FALSE(findPass("", marks, 100, error));
  // Each event the flight never reached, said as it reads.
  const std::vector<debrief::MarkedPass> onlyBrakes = {{10, FlightMark::brakesReleased}};
  const std::pair<const char*, const char*> unreached[] = {
      {"lift-off", "this flight never reached the lift-off"},
      {"climb-out-done", "this flight never finished its climb-out"},
      {"en_route", "this flight was never en route"},
      {"vor-tuned", "this flight never tuned the VOR"},
      {"gate", "this flight never reached the gate"},
      {"CAPTURE", "this flight never reached the capture"},
      {"1000-ft", "this flight never came down to 1000 ft"},
      {"500-ft", "this flight never came down to 500 ft"},
      {"flare", "this flight never reached the flare"},
      {"touchdown", "this flight never reached the touchdown"},
      {"stopped", "this flight never stopped"},
  };
  for (const auto& [name, why] : unreached) {
    error.clear();
    EXPECT_FALSE(findPass(name, onlyBrakes, 100, error)) << name;
    EXPECT_EQ(error, why) << name;
  }
  EXPECT_EQ(findPass("brakes-released", onlyBrakes, 100, error), 10u);
  EXPECT_FALSE(findPass("brakes-released", {}, 100, error));
  EXPECT_EQ(error, "this flight never released its brakes");
}

}  // namespace
}  // namespace flightsim::app
