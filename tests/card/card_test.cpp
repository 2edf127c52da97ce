// The card of flights flown by the autopilot, each making one mistake.
#include "card/Card.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/DebriefFlight.h"

namespace flightsim::card {
namespace {

using testing::DebriefPlan;
using testing::flyForDebrief;

// Finds a criterion by its exact section and name, and throws when there is none, so a renamed
// item fails the test that asks for it. The reference points into the card's own items: the card
// must outlive it, so callers pass a named card and not a temporary.
const Criterion& item(const Card& card, const std::string& section, const std::string& name) {
  for (const Criterion& c : card.items) {
    if (c.section == section && c.name == name) return c;
  }
  throw std::runtime_error("no item " + section + " " + name);
}

// Flies the plan, grades the record of that flight and returns the card by value, so it outlasts
// the flight. A flight without a card throws here; a test that expects none has to call
// gradeFlight itself. The fixed default seed means that two plans differ in their cards by the
// plan alone.
Card cardOf(const DebriefPlan& plan, std::uint64_t seed = 7) {
  const testing::DebriefFlight f = flyForDebrief(plan, seed);
  const std::optional<Card> card = gradeFlight(f.record);
  if (!card) throw std::runtime_error("no card");
  return *card;
}

// The scores expected below are counted down from 100, such as 100 - 4 - 6, which holds only while
// the weights keep this sum.
TEST(CardTest, WeightsAddUpToAHundred) {
  EXPECT_EQ(upperGateWeight + lowerGateWeight + flareWeight + sinkWeight + zoneWeight +
                centreWeight + touchdownSpeedWeight + stopWeight + reverseWeight,
            100);
}

TEST(CardTest, TheAutopilotsLandingsScoreHighAtEveryApproach) {
  for (const int station : {0, 2, 5, 7, 8, 15}) {
    SCOPED_TRACE("station " + std::to_string(station));
    DebriefPlan plan;
    plan.approach = testing::stationFrequency(station);
    const Card card = cardOf(plan);
    EXPECT_EQ(card.upperVerdict, "stable");
    EXPECT_EQ(card.lowerVerdict, "stable");
    EXPECT_EQ(card.touchdownVerdict, "smooth");
    // The 95 here is the counterpart of the limit in the test of mistakes, where each card must
    // stay below it.
    EXPECT_GE(card.score, 95) << cardText(card);
    EXPECT_FALSE(card.missed);
  }
}

// A flight the autopilot flies with its plan changed to make one mistake,
// and what its card must say.
struct Fault {
  const char* name;
  // Changes a default plan in place, before the flight.
  std::function<void(autopilot::FlightPlan&)> mistake;
  // Runs on the finished card, with the checks particular to this mistake.
  std::function<void(const Card&)> expect;
};

TEST(CardTest, EachMistakeShowsOnTheCard) {
  const Fault faults[] = {
      {"late flare", [](autopilot::FlightPlan& p) { p.flareAtFeet = 15; },
       [](const Card& c) {
         EXPECT_FALSE(item(c, "flare", "height").held);
         EXPECT_EQ(c.worst()->name, "height");
         EXPECT_EQ(c.lowerVerdict, "stable");
       }},
      {"hard touchdown", [](autopilot::FlightPlan& p) { p.flareLever = 5; },
       [](const Card& c) {
         EXPECT_EQ(c.touchdownVerdict, "hard");
         // The value is compared as the text the card prints, so a change of wording or rounding
         // fails here too.
         EXPECT_EQ(item(c, "touchdown", "sink rate").value, "1800 ft/min");
         EXPECT_EQ(item(c, "touchdown", "sink rate").points, 0);
       }},
      {"off the centre line", [](autopilot::FlightPlan& p) { p.aimCrossFeet = 70; },
       [](const Card& c) {
         EXPECT_FALSE(item(c, "touchdown", "centre line").held);
         EXPECT_EQ(c.touchdownVerdict, "off-centre");
       }},
      {"high at 500 ft",
       [](autopilot::FlightPlan& p) {
         // Above the glide path from 900 ft, back onto it below 450 ft.
         p.aimLongFeet = 2000;
         // The long aim holds only between 900 and 450 ft. The 1000 ft gate is passed before it
         // starts and stays stable, the 500 ft gate falls inside it, and the touchdown comes after
         // the return to the path.
         p.aimLongBelowFeet = 900;
         p.aimLongAboveFeet = 450;
       },
       [](const Card& c) {
         EXPECT_EQ(c.upperVerdict, "stable");
         EXPECT_EQ(c.lowerVerdict, "unstable");
         EXPECT_EQ(item(c, "500 ft", "glide path").value, "0.62 deg high");
         EXPECT_EQ(c.worst()->section, "500 ft");
         EXPECT_EQ(c.worst()->name, "glide path");
         EXPECT_EQ(c.touchdownVerdict, "smooth");
       }},
      {"long landing",
       [](autopilot::FlightPlan& p) {
         // Stable at the gates, then high over the threshold.
         p.aimLongFeet = 2000;
         // With no lower end set, the long aim lasts to the runway. It starts at 450 ft, after the
         // 500 ft gate has been judged, so the gate stays stable and the touchdown is long.
         p.aimLongBelowFeet = 450;
       },
       [](const Card& c) {
         EXPECT_EQ(c.lowerVerdict, "stable");
         EXPECT_EQ(c.touchdownVerdict, "long");
         EXPECT_EQ(item(c, "touchdown", "zone").value, "3890 ft past the threshold");
         EXPECT_EQ(c.worst()->name, "zone");
         // Flare and stop still hold: a long touchdown must not cost points under other headings.
         EXPECT_TRUE(item(c, "flare", "height").held);
         EXPECT_TRUE(item(c, "roll-out", "stop").held);
       }},
      {"unconfigured at 1000 ft", [](autopilot::FlightPlan& p) { p.lowerGear = false; },
       [](const Card& c) {
         EXPECT_EQ(c.upperVerdict, "unstable");
         EXPECT_EQ(item(c, "1000 ft", "configuration").value, "flaps down, wheels up");
         EXPECT_FALSE(item(c, "1000 ft", "configuration").held);
         EXPECT_EQ(c.touchdownVerdict, "crashed");
         // The wheels are still up at the runway, so the crash report outranks the failed
         // configuration as the worst item, and the accident cap limits the score.
         EXPECT_EQ(c.worst()->name, "report");
         EXPECT_LE(c.score, accidentScoreCap);
       }},
      {"unjustified missed approach", [](autopilot::FlightPlan& p) { p.missedAtFeet = 300; },
       [](const Card& c) {
         EXPECT_TRUE(c.missed);
         EXPECT_FALSE(c.missedJustified);
         // Nothing was wrong at 500 ft, which is what makes the missed approach unjustified and
         // keeps the score to 50 at most.
         EXPECT_EQ(c.lowerVerdict, "stable");
         EXPECT_LE(c.score, 50);
       }},
      {"justified missed approach",
       [](autopilot::FlightPlan& p) {
         p.lowerGear = false;
         // Going around at 300 ft is below both gates, so both have been judged by then and can
         // justify it.
         p.missedAtFeet = 300;
       },
       [](const Card& c) {
         EXPECT_TRUE(c.missed);
         EXPECT_TRUE(c.missedJustified);
         EXPECT_EQ(c.lowerVerdict, "unstable");
         // Everything but the configuration at the gates.
         EXPECT_EQ(c.score, 100 - 4 - 6);
       }},
      {"missed approach when high at 500 ft",
       [](autopilot::FlightPlan& p) {
         p.aimLongFeet = 2000;
         p.aimLongBelowFeet = 900;
         p.aimLongAboveFeet = 450;
         p.missedAtFeet = 300;
       },
       [](const Card& c) {
         EXPECT_TRUE(c.missed);
         EXPECT_TRUE(c.missedJustified);
         EXPECT_FALSE(item(c, "500 ft", "glide path").held);
         // Only the 500 ft glide path is lost, 6 points, which leaves 94. The touchdown and
         // roll-out that never took place cost nothing when the missed approach is justified.
         EXPECT_EQ(c.score, 100 - 6);
       }},
      {"no reverse thrust", [](autopilot::FlightPlan& p) { p.reverse = false; },
       [](const Card& c) {
         EXPECT_FALSE(item(c, "roll-out", "reverse thrust").held);
         EXPECT_FALSE(item(c, "roll-out", "stop").held);
         // Without reverse the aircraft does not stop on the runway, so the worst item is the
         // run-off report and not the unused reverse thrust.
         EXPECT_EQ(c.worst()->value, "ran off the runway (code 9)");
         EXPECT_LE(c.score, accidentScoreCap);
       }},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    // A fresh plan for each fault, or the mistakes would pile up from one flight to the next.
    DebriefPlan plan;
    f.mistake(plan.flight);
    const Card card = cardOf(plan);
    f.expect(card);
    EXPECT_LT(card.score, 95) << cardText(card);
  }
}

// The touchdown zone's ends, where no flight lands exactly: a clean
// landing's touchdown moved onto each and just past it.
TEST(CardTest, TheTouchdownZoneHoldsAtItsEnds) {
  // One flight serves all four cases: each copies its record and changes nothing but the touchdown
  // point, so the verdict can only follow from that.
  const testing::DebriefFlight clean = flyForDebrief(DebriefPlan{}, 7);
  const struct {
    float past;
    bool held;
    const char* verdict;
  } cases[] = {
      {zoneStartFeet, true, "smooth"},
      {zoneEndFeet, true, "smooth"},
      {zoneStartFeet - 1, false, "short"},
      {zoneEndFeet + 1, false, "long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.past);
    debrief::FlightRecord moved = clean.record;
    // The record counts distance along the runway as positive before the threshold, so a point
    // past it is negative: 1 ft past is -1.
    moved.touchdownAlong = -c.past;
    const Card card = *gradeFlight(moved);
    EXPECT_EQ(item(card, "touchdown", "zone").held, c.held);
    EXPECT_EQ(card.touchdownVerdict, c.verdict);
  }
}

TEST(CardTest, AFlightThatNeverReachedTheApproachHasNoCard) {
  DebriefPlan plan;
  // The dive ends the flight before the approach is captured, and gradeFlight then returns no card
  // instead of one with a low score.
  plan.flight.diveEnRoute = true;
  const testing::DebriefFlight f = flyForDebrief(plan, 7);
  EXPECT_FALSE(f.record.captured);
  EXPECT_FALSE(gradeFlight(f.record).has_value());
}

TEST(CardTest, TheSummaryNamesTheScoreAndTheWorstItem) {
  DebriefPlan plan;
  plan.flight.flareAtFeet = 15;
  const Card card = cardOf(plan);
  const std::string s = cardSummary(card);
  // Searching backwards from position 0 can match only at the start, so this checks the prefix.
  EXPECT_EQ(s.rfind("Approach card " + std::to_string(card.score) + "/100: ", 0), 0u) << s;
  EXPECT_NE(s.find("Worst: flare height"), std::string::npos) << s;
  for (std::size_t at = 0, n; at < s.size(); at = n + 1) {
    // The distance to the newline is the line's length without it, 80 at most. The last line needs
    // its newline as well, since npos would give a huge length.
    n = s.find('\n', at);
    EXPECT_LE(n - at, 80u) << s;
  }
}

}  // namespace
}  // namespace flightsim::card
