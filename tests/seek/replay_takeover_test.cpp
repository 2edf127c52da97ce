// A replay taken over after going back, flown from a flight read into
// memory as the page reads it: its new file holds the replayed part up to
// the take-over and, like a flight's or a demo's, the card's score line,
// which the flight it records gives again when re-flown.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "debrief/FlightMarks.h"
#include "recorder/FlightFixtures.h"
#include "recorder/FlightReader.h"
#include "recorder/FlightWriter.h"
#include "reflight/Reflight.h"
#include "seek/ReplaySession.h"
#include "support/DebriefFlight.h"
#include "support/FakeConsole.h"
#include "support/FlightFile.h"

namespace flightsim::seek {
namespace {

using testing::FakeConsole;
using testing::TempDir;

Flight readWhole(const std::filesystem::path& path) {
  const ReadResult read = readFlightFile(path);
  EXPECT_TRUE(read) << read.error;
  return read ? *read.flight : Flight{};
}

std::uint64_t markPass(const std::vector<debrief::MarkedPass>& marks, debrief::FlightMark m) {
  for (const auto& p : marks)
    if (p.mark == m) return static_cast<std::uint64_t>(p.pass);
  ADD_FAILURE() << "no mark " << debrief::markName(m);
  return 1;
}

TEST(ReplayTakeover, AfterGoingBackTheNewFileHasTheReplayedPartAndTheScoreItFlies) {
  struct Case {
    const char* what;
    float approach;
    std::uint64_t seed;
    debrief::FlightMark from;  // taken over ten passes after it
  };
  const Case cases[] = {{"on final at 112.8", 112.8f, 7, debrief::FlightMark::capture},
                        {"below 1,000 ft at 115.9", 115.9f, 31, debrief::FlightMark::thousandFeet}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    testing::DebriefPlan plan;
    plan.approach = c.approach;
    FakeConsole flown;
    flown.captureBytes = false;
    testing::recordPilotFlight(plan, c.seed, flown, dir / "flown.flight");
    const Flight original = readWhole(dir / "flown.flight");
    const std::uint64_t at = markPass(flightMarks(original, {}), c.from) + 10;

    FakeConsole below;
    below.captureBytes = false;
    below.maxReads = 20000;
    ReplaySession session(original, {}, below, below.screen);
    // Twenty passes past it, back to it; a key there takes over.
    bool back = false;
    session.onWatchedPass({}, [&](std::uint64_t pass) -> std::optional<std::uint64_t> {
      if (back || pass != at + 20) return std::nullopt;
      back = true;
      return at;
    });
    below.keySource = [&] { return back && session.replay().pass() == at ? "x" : ""; };
    std::optional<std::uint64_t> handedAt;
    const FlightHeader header = original.header;
    session.onHandOver([&](const HandOver& h, RecordingConsole& rec) {
      handedAt = h.pass;
      rec.recordTakeover(FlightWriter::toFile(dir / "taken.flight", header, WriterOptions{false}),
                         original, h.pass);
    });
    const Ending ended = session.fly();
    session.finish(ended);
    EXPECT_EQ(session.rounds(), 2);
    ASSERT_EQ(handedAt, at + 1);

    const Flight taken = readWhole(dir / "taken.flight");
    EXPECT_EQ(taken.takeover(), at + 1);
    const std::string was = flightText(original);
    const std::string now = flightText(taken);
    const std::string cut = takeoverLine(at + 1);
    // The replayed part: the original's lines from its first key on, of
    // the passes before it.
    std::string replayed;
    for (std::size_t line = was.find("\nkey ") + 1; line < was.size();) {
      const std::size_t end = was.find('\n', line) + 1;
      const std::string text = was.substr(line, end - line);
      if (std::stoull(text.substr(text.find(' ') + 1)) < at + 1) replayed += text;
      line = end;
    }
    const std::size_t cutAt = now.find(cut);
    ASSERT_GE(cutAt, replayed.size());
    EXPECT_EQ(now.substr(cutAt - replayed.size(), replayed.size()), replayed);
    // The score line, as the logbook's --verify grades the file again.
    const reflight::Reflown again = reflight::reflyFlight(taken, nullptr, "taken.flight");
    ASSERT_TRUE(again.card);
    ASSERT_TRUE(taken.score) << now.substr(now.size() - 200);
    EXPECT_EQ(taken.score->score, again.card->score);
    EXPECT_EQ(again.ending, ended);
  }
}

}  // namespace
}  // namespace flightsim::seek
