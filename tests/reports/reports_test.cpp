/*
 * Sets up an ended flight on a fake console, calls reportOutcome and checks the screen, the bytes
 * sent and the returned Ending. Whole screens are compared with golden ones, code by code; further
 * tests pin single rows where rounding, a limit or a sign decides the text. Most tests use a fresh
 * ReportRun and set only the fields they need before the call. Code 1 has a test of its own
 * because its report is drawn under a flight panel that must already be on the screen.
 */
#include "reports/Reports.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "console/Screen.h"
#include "flight/FlightPanel.h"
#include "flight/FlightStart.h"
#include "protocol/Protocol.h"
#include "support/FakeConsole.h"
#include "support/Golden.h"

namespace flightsim {
namespace {

// One run's context with a screen full of leftovers, so each report shows
// what it clears and where it starts.
struct ReportRun {
  // The order of the members matters: sim is built from con and rnd, and fs refers into sim, so
  // each must be declared after what it uses.
  testing::FakeConsole con;
  SeededRandom rnd{1};
  Sim sim{con, rnd};
  FlightState& fs = sim.fs;

  ReportRun() {
    // The text stands at column 70, to the right of the report's own lines. A row that is not
    // cleared still holds it and fails an exact comparison.
    for (int row = 0; row < 24; ++row) writeLineAt(sim.console, row, 70, "LEFTOVER");
    // Entered with reverse video off, as the clock leaves it.
    writeText(sim.console, revOff);
  }
};

// The name is both the trace label and the name of the golden screen. Fields that set leaves alone
// keep the values of a new run.
struct GoldenCase {
  const char* name;
  std::function<void(FlightState&)> set;
};

TEST(Reports, EachOutcomeScreen) {
  const GoldenCase cases[] = {
      {"report_code0",
       [](FlightState& f) {
         f.outcome = 0;
         f.touchdownAlong = -1234.5f;
         f.touchdownCross = -3.5f;
         f.rwyAlong = -4321.7f;
         f.rwyCross = -3.5f;
       }},
      {"report_code2",  // no flare at all: the stall altitude reads 0
       [](FlightState& f) {
         f.outcome = 2;
         f.pitch = 3.7f;
         f.touchdownAlong = -500;
         f.touchdownCross = 12.25f;
       }},
      {"report_code3",  // on the threshold: short but not marked; 100.5 off: marked
       [](FlightState& f) {
         f.outcome = 3;
         f.pitch = -5.7f;
         f.airspeed = 141.9f;
         f.touchdownAlong = 0;
         f.touchdownCross = 100.5f;
       }},
      {"report_code4",  // exactly 100 off the line is not marked
       [](FlightState& f) {
         f.outcome = 4;
         f.flareAltitude = 130.6f;
         f.touchdownAlong = -2000;
         f.touchdownCross = -100;
       }},
      {"report_code5_wheels_up",
       [](FlightState& f) {
         // This case and the next differ only in gearRow, 10 here and 12 there, so any difference
         // between their golden screens comes from the wheels.
         f.outcome = 5;
         f.gearRow = 10;
         f.flareAltitude = 95.2f;
         f.touchdownAlong = -900;
         f.touchdownCross = 8;
       }},
      {"report_code5_wheels_down",
       [](FlightState& f) {
         f.outcome = 5;
         f.gearRow = 12;
         f.flareAltitude = 95.2f;
         f.touchdownAlong = -900;
         f.touchdownCross = 8;
       }},
      {"report_code6",
       [](FlightState& f) {
         f.outcome = 6;
         f.gearRow = 10;
         f.touchdownAlong = -1500.25f;
         f.touchdownCross = 40;
       }},
      {"report_code7",  // 50 feet short of the threshold: marked
       [](FlightState& f) {
         f.outcome = 7;
         f.gearRow = 12;
         f.touchdownAlong = 50;
         f.touchdownCross = -30;
       }},
      {"report_code8",  // cannot come from play; set directly
       [](FlightState& f) {
         f.outcome = 8;
         f.touchdownAlong = -750;
         f.touchdownCross = 0;
       }},
      {"report_code9_missed_approach",  // no touchdown: the block reads zeros
       [](FlightState& f) {
         f.outcome = 9;
         f.altitude = 15;
         f.rwyAlong = 2400;
         f.rwyCross = 6;
       }},
      {"report_code9_far_end_and_side",
       [](FlightState& f) {
         f.outcome = 9;
         f.touchdownAlong = -8000;
         f.touchdownCross = -20;
         // Here -9800 is beyond the far end at -9750, and -150 is more than 100 off the
         // center-line, so both rolled-off lines apply.
         f.rwyAlong = -9800;
         f.rwyCross = -150;
       }},
      {"report_code10",
       [](FlightState& f) {
         f.outcome = 10;
         f.altitude = 400;
       }},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = std::make_unique<ReportRun>();
    c.set(r->fs);
    // The code is taken before the call because the report writes to the flight state, as the
    // pitch and airspeed checks in the next test show.
    const int code = static_cast<int>(r->fs.outcome);
    EXPECT_EQ(reportOutcome(r->sim), Ending::outcome(code));
    testing::expectGolden(r->con.screen, c.name);
  }
}

TEST(Reports, TextsOfTheEdgeCases) {
  {
    SCOPED_TRACE("code 3: cuts toward zero, short by 0 not marked, 100.5 marked");
    ReportRun r;
    r.fs.outcome = 3;
    r.fs.pitch = -5.7f;
    r.fs.airspeed = 141.9f;
    r.fs.touchdownCross = 100.5f;
    reportOutcome(r.sim);
    EXPECT_EQ(r.con.screen.text(3), "    PITCH ANGLE=-5 DEGREES");
    EXPECT_EQ(r.con.screen.text(4), "    AIRSPEED= 141");
    // touchdownAlong was left at 0, which counts as short of the runway, not inside it.
    EXPECT_EQ(r.con.screen.text(8), " 0 FEET SHORT OF RUNWAY");
    EXPECT_FALSE(r.con.screen.reverseAt(8, 0));
    EXPECT_EQ(r.con.screen.text(10), " 100 FEET TO RIGHT OF RUNWAY CENTER-LINE");
    // The limit is compared with the uncut value: 100.5 is over 100 and is marked, although the
    // line prints 100.
    EXPECT_TRUE(r.con.screen.reverseAt(10, 0));
    // The line is 40 characters long, so column 39 is its last and column 40 shows that the
    // marking ends with the text.
    EXPECT_TRUE(r.con.screen.reverseAt(10, 39));
    EXPECT_FALSE(r.con.screen.reverseAt(10, 40));
    // The cut values are stored back in the state. -5.7 becomes -5, where rounding down would give
    // -6.
    EXPECT_EQ(r.fs.pitch, -5);
    EXPECT_EQ(r.fs.airspeed, 141);
  }
  {
    SCOPED_TRACE("INT rounds the touchdown point down, also when negative");
    ReportRun r;
    r.fs.outcome = 7;
    r.fs.touchdownAlong = -1234.5f;
    r.fs.touchdownCross = -3.5f;
    reportOutcome(r.sim);
    // -1234.5 rounds down to -1235 and prints as 1235; -3.5 becomes -4 and prints as 4. Cutting
    // toward zero would give 1234 and 3.
    EXPECT_EQ(r.con.screen.text(5), " 1235 FEET INSIDE OF RUNWAY");
    EXPECT_EQ(r.con.screen.text(7), " 4 FEET TO LEFT OF RUNWAY CENTER-LINE");
    EXPECT_FALSE(r.con.screen.reverseAt(7, 0));
  }
  {
    SCOPED_TRACE("a marked line is framed by revOn and revOff");
    ReportRun r;
    r.fs.outcome = 7;
    r.fs.touchdownAlong = 50;
    // The constructor has already sent the leftovers and a revOff. Clearing them leaves only the
    // report's own bytes to search.
    r.con.bytes.clear();
    reportOutcome(r.sim);
    // Reverse video goes off before the line break, so the marking cannot run on into the next
    // row.
    EXPECT_NE(r.con.bytes.find("\x1bp 50 FEET SHORT OF RUNWAY\x1bq\r\n"), std::string::npos);
  }
}

TEST(Reports, RestingDistanceCountsFromTheThreshold) {
  struct Case {
    float rwyAlong;
    const char* text;
  };
  // Past the glide-path origin and, after reverse thrust latched in flight,
  // short of it.
  const Case cases[] = {{-4321.7f, "         5071 FEET INSIDE THE RUNWAY"},
                        {0, "         750 FEET INSIDE THE RUNWAY"},
                        {200.4f, "         549 FEET INSIDE THE RUNWAY"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rwyAlong);
    ReportRun r;
    r.fs.outcome = 0;
    r.fs.rwyAlong = c.rwyAlong;
    r.fs.rwyCross = -42.5f;
    reportOutcome(r.sim);
    // The distance is 750 minus rwyAlong with the fraction dropped: 750 + 4321.7 = 5071.7 gives
    // 5071, and 750 - 200.4 = 549.6 gives 549.
    EXPECT_EQ(r.con.screen.text(13), c.text);
    // The sign goes before the fraction does: -42.5 gives 42. Rounding down first, as for the
    // touchdown point, would give 43.
    EXPECT_EQ(r.con.screen.text(14), "         42 FEET FROM THE RUNWAY CENTER-LINE");
  }
}

TEST(Reports, RolledOffLinesFollowThePositionAtTheReport) {
  struct Case {
    float along;
    float cross;
    const char* row12;
    const char* row13;
  };
  // Both limits are exclusive: -9750 and 100 print nothing, -9750.5 and -100.5 do. The side line
  // takes row 12 when it is alone and moves to row 13 below the far-end line.
  const Case cases[] = {
      {-9750, 100, "", ""},
      {-9750.5f, 0, "YOU ROLLED PAST THE FAR END OF THE RUNWAY.", ""},
      {-3000, -100.5f, "YOU ROLLED THROUGH RUNWAY SIDE BORDERS", ""},
      {-9800, 150, "YOU ROLLED PAST THE FAR END OF THE RUNWAY.",
       "YOU ROLLED THROUGH RUNWAY SIDE BORDERS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row12);
    ReportRun r;
    r.fs.outcome = 9;
    r.fs.rwyAlong = c.along;
    r.fs.rwyCross = c.cross;
    reportOutcome(r.sim);
    // An expected empty row also proves that the leftover text there was cleared.
    EXPECT_EQ(r.con.screen.text(12), c.row12);
    EXPECT_EQ(r.con.screen.text(13), c.row13);
  }
}

TEST(Reports, CrashEnRouteKeepsTheUpperPanel) {
  testing::FakeConsole con;
  SeededRandom rnd(1);
  Sim sim(con, rnd);
  flightStartUp(sim);
  refreshFlightPanel(sim);
  writeText(sim.console, revOff);
  sim.fs.altitude = -20;
  sim.fs.outcome = 1;
  // Row 3 is copied before the report, so the comparison after it shows that this part of the
  // panel was left alone.
  const std::string row3 = con.screen.text(3);
  EXPECT_EQ(reportOutcome(sim), Ending::outcome(1));
  // The altitude is brought up to date in its panel field, six columns wide from column 55,
  // right-aligned and in reverse video.
  EXPECT_EQ(con.screen.text(4, 55, 6), "   -20");
  EXPECT_TRUE(con.screen.reverseAt(4, 55));
  EXPECT_EQ(con.screen.text(3), row3);
  EXPECT_EQ(con.screen.text(10), "");
  EXPECT_EQ(con.screen.text(15), "---------------------  ACCIDENT  -----------------------");
  testing::expectGolden(con.screen, "report_code1");
}

TEST(Reports, UnknownCodePrintsNothing) {
  ReportRun r;
  r.fs.outcome = 11;
  r.con.bytes.clear();
  EXPECT_EQ(reportOutcome(r.sim), Ending::outcome(11));
  // The bytes are checked, not the screen, so even a cursor move or a clear would be noticed. The
  // ending still carries the code 11.
  EXPECT_EQ(r.con.bytes, "");
}

}  // namespace
}  // namespace flightsim
