// What the recorder writes of a flight as the game reads it, and that the
// game plays on the same when the recording cannot be made or stops.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <deque>
#include <string>
#include <vector>

#include "program/Program.h"
#include "recorder/FlightFixtures.h"
#include "recorder/FlightReader.h"
#include "recorder/RecordingConsole.h"
#include "reports/ReportTitles.h"
#include "support/AutopilotKeys.h"
#include "support/DebriefFlight.h"
#include "support/FlightFile.h"
#include "support/RecordedRun.h"

namespace flightsim {
namespace {

using testing::TempDir;

// Keeps what the game was given: the key of each read, the state at each
// read, and (for the first prompts) keystrokes of the test's own in place
// of the pilot's.
class LoggingConsole : public testing::FakeConsole {
 public:
  const Sim* sim = nullptr;
  std::vector<std::string> given;      // by read, from 0
  std::vector<bool> approachAtRead;    // by read, from 0
  std::deque<std::string> ownAnswers;  // typed at the first prompts
  // A key of the test's own in place of the pilot's, where it gives one.
  std::function<std::string(const Sim&)> ownKey;

  std::string readKey() override {
    approachAtRead.push_back(sim && sim->fs.is(Flag::approachMode));
    std::string key = FakeConsole::readKey();
    if (ownKey && sim) {
      if (std::string own = ownKey(*sim); !own.empty()) key = own;
    }
    given.push_back(key);
    return key;
  }
  std::optional<TypedNumber> readNumber(std::string_view prompt, int maxChars) override {
    if (!ownAnswers.empty()) {
      answers.push_front(ownAnswers.front());
      ownAnswers.pop_front();
    }
    return FakeConsole::readNumber(prompt, maxChars);
  }
};

struct Flown {
  Ending ending;
  Flight flight;
  FlightState end;  // the state the run ended with
};

Flown flyRecorded(const testing::DebriefPlan& plan, std::uint64_t seed, LoggingConsole& con) {
  TempDir dir;
  Flown f;
  f.ending = testing::recordRun(
      con, seed, dir / "f.flight",
      [&](Sim& sim) {
        con.sim = &sim;
        testing::flyWithAutopilot(con, plan.approach, plan.flight, plan.maxPasses);
      },
      [&](const Sim& sim) { f.end = sim.fs; });
  con.sim = nullptr;
  f.flight = testing::readBack(dir / "f.flight");
  return f;
}

// A landing: every key at the read it was given, across both phases; the
// capture at the pass whose step captured the approach; the touchdown,
// the clock and the end as the report has them.
TEST(RecordingConsole, KeysCaptureTouchdownClockAndEndOfALanding) {
  testing::DebriefPlan plan;
  plan.approach = testing::stationFrequency(7);
  LoggingConsole con;
  const Flown f = flyRecorded(plan, 4, con);
  ASSERT_EQ(f.ending, Ending::outcome(0));

  std::vector<RecordedKey> expected;
  for (std::size_t i = 0; i < con.given.size(); ++i)
    if (!con.given[i].empty()) expected.push_back({i + 1, con.given[i][0]});
  EXPECT_EQ(f.flight.keys, expected);
  // Keys in the departure (1.2 s passes) and in the flight both count.
  ASSERT_FALSE(expected.empty());
  EXPECT_LT(expected.front().pass, 60u);
  EXPECT_GT(expected.back().pass, 300u);

  std::size_t firstOnApproach = 0;
  while (firstOnApproach < con.approachAtRead.size() && !con.approachAtRead[firstOnApproach])
    ++firstOnApproach;
  ASSERT_LT(firstOnApproach, con.approachAtRead.size());
  ASSERT_TRUE(f.flight.capture);
  // Read firstOnApproach + 1 was the first to see it: the pass before it
  // captured.
  EXPECT_EQ(f.flight.capture->pass, firstOnApproach);
  EXPECT_EQ(f.flight.capture->frequency, f.end.vorFreq);

  ASSERT_TRUE(f.flight.touchdown);
  EXPECT_EQ(f.flight.touchdown->along, f.end.touchdownAlong);
  EXPECT_EQ(f.flight.touchdown->cross, f.end.touchdownCross);
  ASSERT_TRUE(f.flight.clock);
  EXPECT_EQ(f.flight.clock->seconds, f.end.clockSec);
  ASSERT_TRUE(f.flight.end);
  EXPECT_EQ(f.flight.end->pass, con.given.size());
  EXPECT_EQ(f.flight.touchdown->pass, f.flight.end->pass);
}

// The answer is kept as it was entered, whatever its value would print as.
TEST(RecordingConsole, AnswersAsTheyWereEntered) {
  LoggingConsole con;
  con.ownAnswers = {"+07.50\r",
                    "1\x7f"
                    "2\r",
                    "\x1b", "9\x1b", ".\r-3.\r"};
  // V on every fifth pass of the flight, five times.
  int flightPasses = 0;
  con.ownKey = [&](const Sim& sim) -> std::string {
    if (sim.phase != Phase::flight || ++flightPasses > 25 || flightPasses % 5 != 0) return {};
    return "V";
  };
  testing::DebriefPlan plan;
  plan.maxPasses = 800;
  const Flown f = flyRecorded(plan, 6, con);
  ASSERT_GE(f.flight.answers.size(), 5u);
  const char* texts[] = {"+07.50", "2", "", "", "-3."};
  for (int i = 0; i < 5; ++i) {
    const RecordedAnswer& a = f.flight.answers[static_cast<std::size_t>(i)];
    EXPECT_EQ(a.text, texts[i]) << i;
    EXPECT_EQ(a.kind, AnswerKind::frequency) << i;
    EXPECT_EQ(a.value.has_value(), texts[i][0] != 0) << i;
    EXPECT_EQ(f.flight.keyAt(a.pass), "V") << i;
  }
  EXPECT_EQ(*f.flight.answers[0].value, 7.5f);
  EXPECT_EQ(*f.flight.answers[4].value, -3.0f);
}

// A touchdown line only where the report shows a position.
TEST(RecordingConsole, TouchdownOnlyForTheReportsThatShowAPosition) {
  struct Case {
    const char* what;
    std::function<void(testing::DebriefPlan&)> set;
  };
  const Case cases[] = {
      {"tail strike", [](auto& p) { p.flight.takeoff.rotateAtKnots = 100; }},
      {"crash en route", [](auto& p) { p.flight.diveEnRoute = true; }},
      {"missed approach", [](auto& p) { p.flight.missedAtFeet = 400; }},
      {"wheels up", [](auto& p) { p.flight.lowerGear = false; }},
      {"beside the runway", [](auto& p) { p.flight.aimCrossFeet = 150; }},
      {"landed", [](auto&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::DebriefPlan plan;
    c.set(plan);
    LoggingConsole con;
    const Flown f = flyRecorded(plan, 2, con);
    const bool position =
        f.ending.kind == Ending::Kind::outcome && reportShowsPosition(f.ending.code);
    ASSERT_EQ(f.flight.touchdown.has_value(), position);
    if (position) {
      EXPECT_EQ(f.flight.touchdown->along, f.end.touchdownAlong);
      EXPECT_EQ(f.flight.touchdown->cross, f.end.touchdownCross);
    }
    ASSERT_TRUE(f.flight.end);
    EXPECT_EQ(f.flight.end->ending, f.ending);
  }
}

// Seed 8's run of random keys and answers, as a recorded fixture run has
// it, flown with the given writer; its bytes, ending and the failure.
struct Played {
  testing::RunOutput out;
  std::string failure;
};

Played playWith(FlightWriter writer) {
  testing::StreamConsole con;
  con.answers = {"112.8\r",
                 "1\x7f"
                 "40\r",
                 "\x1b"};
  std::uint64_t k = 0;
  con.keySource = [&]() -> std::string {
    static const char keys[] = "lbf..8...w..l..s.....v..r...6..5...0..s..";
    if (++k > 4000) {
      con.interruptWith = 130;
      return {};
    }
    const char c = keys[k % (sizeof keys - 1)];
    return c == '.' ? std::string{} : std::string(1, c);
  };
  RecordingConsole rec(con);
  rec.record(std::move(writer));
  SeededRandom random(8);
  Sim sim(rec, random);
  rec.watch(sim.fs);
  Played p;
  p.out.ending = runProgram(sim);
  rec.finish(p.out.ending);
  p.out.length = con.length;
  p.out.hash = con.hash;
  p.failure = rec.writer().failure();
  return p;
}

// A recording that cannot be made, or stops half way, changes nothing of
// the flight: the game plays on, and one message says what went wrong.
TEST(RecordingConsole, TheFlightIsTheSameWhenTheRecordingFails) {
  const Played unrecorded = playWith(FlightWriter{});
  EXPECT_EQ(unrecorded.failure, "");

  TempDir tmp;
  testing::writeFile(tmp / "file", "in the way\n");
  const Played noDirectory = playWith(FlightWriter::inDirectory(tmp / "file" / "flights", {}));
  EXPECT_EQ(noDirectory.out, unrecorded.out);
  EXPECT_TRUE(noDirectory.failure.starts_with("this flight is not recorded: "))
      << noDirectory.failure;

  // The disk fills up after the header and a few lines.
  std::string said;
  const int status = testing::inChild(
      [&](int fd) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{200, 200};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 99;
        const Played full =
            playWith(FlightWriter::toFile(tmp / "full.flight", testing::testHeader(8)));
        testing::tell(fd, full.failure);
        return full.out == unrecorded.out ? 0 : 1;
      },
      &said);
  EXPECT_EQ(status, 0) << said;
  EXPECT_TRUE(said.starts_with("the recording of this flight stopped at pass ")) << said;
  const ReadResult kept = readFlightFile(tmp / "full.flight");
  ASSERT_TRUE(kept) << kept.error;
  EXPECT_FALSE(kept.flight->keys.empty());
}

}  // namespace
}  // namespace flightsim
