// A recorded flight re-flown unseen, as the debrief and the card have it:
// from the inputs kept in memory or from its file's events, and what is
// said when it flies otherwise than recorded, stops short or is too long.
#include "reflight/Reflight.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "recorder/FlightFixtures.h"
#include "recorder/FlightReader.h"
#include "recorder/Logbook.h"
#include "reflight/DebriefText.h"
#include "replay/ReplayConsole.h"
#include "support/DebriefFlight.h"
#include "support/FlightFile.h"

namespace flightsim {
namespace {

using reflight::Reflown;
using reflight::reflyFlight;

// One clean landing by the autopilot, flown once for all the tests: its
// file's text and the flight read back with its inputs.
class ReflightTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testing::TempDir dir;
    testing::FakeConsole con;
    con.captureBytes = false;
    testing::recordPilotFlight(testing::DebriefPlan{}, 7, con, dir / "f.flight");
    text_ = new std::string(testing::readFile(dir / "f.flight"));
    flight_ = new Flight(testing::readBack(dir / "f.flight"));
  }
  static void TearDownTestSuite() {
    delete text_;
    delete flight_;
  }
  static const std::string& text() { return *text_; }
  static const Flight& flight() { return *flight_; }

 private:
  static std::string* text_;
  static Flight* flight_;
};

std::string* ReflightTest::text_ = nullptr;
Flight* ReflightTest::flight_ = nullptr;

TEST_F(ReflightTest, AFlightFliesAsRecordedFromItsInputsOrFromItsFile) {
  ASSERT_TRUE(flight().end);
  const Reflown kept = reflyFlight(flight(), nullptr, "f.flight");
  EXPECT_EQ(kept.refusal, "");
  EXPECT_EQ(kept.warning, "");
  EXPECT_FALSE(kept.ranOut);
  EXPECT_EQ(kept.ending, flight().end->ending);
  EXPECT_EQ(kept.record.passes.size(), flight().end->pass);
  ASSERT_TRUE(kept.card);
  EXPECT_EQ(reflight::cardTableText(kept), card::cardCsv(*kept.card));
  EXPECT_NE(reflight::pictureText(flight(), kept).find(endingText(flight().end->ending)),
            std::string::npos);

  // The summary alone, its keys read from the text as the passes come:
  // the same flight, sample for sample.
  ReadOptions options;
  options.keepInputs = false;
  const ReadResult summary = readFlightText(text(), "f.flight", options);
  ASSERT_TRUE(summary) << summary.error;
  ASSERT_TRUE(summary.flight->keys.empty());
  FlightStream events(text(), "f.flight", options);
  const Reflown streamed = reflyFlight(*summary.flight, &events, "f.flight");
  EXPECT_EQ(streamed.warning, "");
  EXPECT_EQ(streamed.ending, kept.ending);
  EXPECT_EQ(reflight::tableText(streamed), reflight::tableText(kept));
  EXPECT_EQ(reflight::pictureText(*summary.flight, streamed),
            reflight::pictureText(flight(), kept));
}

TEST_F(ReflightTest, AnEndOtherThanRecordedIsSaid) {
  const EndEvent end = *flight().end;
  const Ending other = end.ending == Ending::outcome(1) ? Ending::outcome(2) : Ending::outcome(1);
  const std::string pass = std::to_string(end.pass);
  struct Case {
    const char* what;
    std::function<void(EndEvent&)> edit;
    std::string says;
  };
  const Case cases[] = {
      {"another ending", [&](EndEvent& e) { e.ending = other; },
       "it ended as " + endingText(end.ending) + " where the recording says " + endingText(other)},
      // The same ending at another pass: the passes are what differs.
      {"a later end", [](EndEvent& e) { e.pass += 5; },
       "it ended at pass " + pass + " where the recording says pass " +
           std::to_string(end.pass + 5)},
  };
  for (const Case& c : cases) {
    Flight edited = flight();
    c.edit(*edited.end);
    const Reflown flown = reflyFlight(edited, nullptr, "f.flight");
    EXPECT_EQ(flown.ending, end.ending) << c.what;
    EXPECT_EQ(flown.warning, "f.flight flew differently here: " + c.says) << c.what;
  }
}

TEST_F(ReflightTest, AFileThatChangesWhileItFliesIsSaid) {
  ReadOptions options;
  options.keepInputs = false;
  const ReadResult summary = readFlightText(text(), "f.flight", options);
  ASSERT_TRUE(summary) << summary.error;
  // Checked whole, then a line in its middle spoilt before it is flown.
  std::string changed = text();
  const std::size_t at = changed.find("\nkey ", changed.size() / 2);
  ASSERT_NE(at, std::string::npos);
  changed.replace(at + 1, 3, "kex");
  FlightStream events(changed, "f.flight", options);
  const Reflown flown = reflyFlight(*summary.flight, &events, "f.flight");
  EXPECT_TRUE(flown.warning.starts_with("f.flight:")) << flown.warning;
  EXPECT_TRUE(flown.warning.ends_with(" (the file changed while it flew)")) << flown.warning;
}

TEST_F(ReflightTest, AFlightCutShortIsTitledWhereItsFileStops) {
  Flight cut = flight();
  const std::uint64_t stop = cut.end->pass / 2;
  std::erase_if(cut.keys, [stop](const RecordedKey& k) { return k.pass > stop; });
  std::erase_if(cut.answers, [stop](const RecordedAnswer& a) { return a.pass > stop; });
  cut.end.reset();
  cut.touchdown.reset();
  cut.clock.reset();
  cut.score.reset();
  cut.lastPass = stop;
  const Reflown flown = reflyFlight(cut, nullptr, "f.flight");
  EXPECT_TRUE(flown.ranOut);
  EXPECT_EQ(flown.warning, "");
  EXPECT_EQ(flown.ending, Ending::interrupted(ReplayConsole::statusPartsOver));
  EXPECT_NE(reflight::pictureText(cut, flown)
                .find("no end recorded (the file stops at pass " + std::to_string(stop) + ")"),
            std::string::npos);
}

TEST_F(ReflightTest, AFlightTooLongIsRefusedUnflown) {
  Flight longer = flight();
  longer.end->pass = reflight::maxReflownPasses + 1;
  const Reflown flown = reflyFlight(longer, nullptr, "f.flight");
  EXPECT_EQ(flown.refusal, "f.flight: a flight of more than 500000 passes, too long to debrief");
  EXPECT_TRUE(flown.record.passes.empty());
  EXPECT_FALSE(flown.card);
}

}  // namespace
}  // namespace flightsim
