// The short titles of the ends of a run name the reports they stand for: each
// is found in its report as the report prints it, and no two are alike.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "console/Screen.h"
#include "departure/DepartureLoop.h"
#include "departure/DepartureStart.h"
#include "departure/TakeoffEnd.h"
#include "reports/ReportTitles.h"
#include "reports/Reports.h"
#include "reports/TakeoffReports.h"
#include "support/FakeConsole.h"
#include "support/ScriptedRandom.h"

namespace flightsim {
namespace {

// Each row is closed by a newline, so a search for text without one matches only within a single
// row of the screen.
std::string screenText(const ScreenModel& screen) {
  std::string all;
  for (int row = 0; row < 24; ++row) all += screen.text(row) + "\n";
  return all;
}

// The part of a title the report prints word for word: up to a " (" that
// tells two codes apart, or after the "TAKEOFF FAILED: " heading.
std::string printedPart(std::string_view title) {
  std::string t(title);
  // Only the first " (" counts, and a title without one is kept whole.
  if (const auto paren = t.find(" ("); paren != std::string::npos) t.resize(paren);
  return t;
}

// The screen of the report of code, wheels down.
std::string reportScreen(int code) {
  testing::FakeConsole con;
  SeededRandom rnd{1};
  Sim sim{con, rnd};
  sim.fs.outcome = static_cast<float>(code);
  sim.fs.gearRow = 12;
  reportOutcome(sim);
  return screenText(con.screen);
}

TEST(ReportTitles, EachOutcomeTitleIsInItsReport) {
  std::set<std::string> seen;
  // The codes 0 to 10 have titles. Those just outside, -1 and 11, are checked after the loop and
  // must give an empty text.
  for (int code = 0; code <= 10; ++code) {
    const std::string screen = reportScreen(code);
    const std::string title(reportTitle(code));
    // This must stop the test: an empty text is found at position 0 of any screen, so the search
    // below would pass and prove nothing.
    ASSERT_FALSE(title.empty()) << code;
    EXPECT_NE(screen.find(printedPart(title)), std::string::npos) << code << ": " << title << "\n"
                                                                  << screen;
    // insert gives false for a text already in the set. The full title is compared, not its
    // printed part, so two codes may print the same words and still differ in the brackets.
    EXPECT_TRUE(seen.insert(title).second) << "two codes titled " << title;
    EXPECT_EQ(endingTitle(Ending::outcome(code)), title);
  }
  EXPECT_EQ(reportTitle(11), "");
  EXPECT_EQ(reportTitle(-1), "");
}

TEST(ReportTitles, TakeoffEndsAreInTheirReports) {
  struct Case {
    Ending ending;
    float rollDistFt;
    std::string_view part;
  };
  // Code 2 is run after a short and a long roll, 3000 and 10600 feet. Both must give the same
  // ending and the same heading.
  const Case cases[] = {
      {Ending::takeoffFailure(1), 3000, "THE TAIL-END OF THE FUSELAGE SCRAPED THE RUNWAY"},
      {Ending::takeoffFailure(2), 3000, "TAKEOFF FAILED"},
      {Ending::takeoffFailure(2), 10600, "TAKEOFF FAILED"},
  };
  for (const Case& c : cases) {
    testing::FakeConsole con;
    testing::ScriptedRandom rnd{0.75f};
    Sim sim{con, rnd};
    departureStartUp(sim);
    sim.dep.rollDistFt = c.rollDistFt;
    sim.dep.takeoffFailure = static_cast<float>(c.ending.code);
    // The failure is read from sim.dep, not passed in, so the returned ending shows that the code
    // set above was the one reported.
    EXPECT_EQ(reportTakeoffFailure(sim), c.ending);
    const std::string title(endingTitle(c.ending));
    EXPECT_TRUE(title.starts_with("TAKEOFF FAILED: ")) << title;
    // The same words are looked for in the title and on the screen, which ties the two together.
    EXPECT_NE(title.find(c.part), std::string::npos);
    EXPECT_NE(screenText(con.screen).find(c.part), std::string::npos) << screenText(con.screen);
  }
  EXPECT_NE(takeoffFailureTitle(1), takeoffFailureTitle(2));
  EXPECT_EQ(takeoffFailureTitle(3), "");
}

TEST(ReportTitles, TrimAbortIsInItsReport) {
  testing::FakeConsole con;
  testing::ScriptedRandom rnd{0.75f};
  Sim sim{con, rnd};
  departureStartUp(sim);
  sim.dep.airborne = 1;
  sim.dep.climbOut = 1;
  sim.fs.altitude = 1200;
  sim.fs.gearRow = 13;
  // The check gets only the state, no console. Its step has to go through showDepartureStep to
  // print the report and become a pass that ends the run.
  const DepartureStep step = checkTrimSequence(sim.fs, sim.dep);
  EXPECT_EQ(step.next, DepartureStep::Next::trimAbort);
  const DeparturePass pass = showDepartureStep(sim, step);
  EXPECT_EQ(pass.next, DeparturePass::Next::ended);
  EXPECT_EQ(pass.ending, Ending::trimAbort());
  EXPECT_EQ(endingTitle(Ending::trimAbort()), trimAbortTitle());
  EXPECT_NE(screenText(con.screen).find(trimAbortTitle()), std::string::npos);
}

TEST(ReportTitles, PositionBlocks) {
  for (int code = 0; code <= 10; ++code) {
    const std::string screen = reportScreen(code);
    const bool landing = screen.find(landingTitle) != std::string::npos;
    const bool crash = screen.find(crashTitle) != std::string::npos;
    // The printed headings decide what both functions must answer. A code that shows neither block
    // must give false from both.
    EXPECT_EQ(reportShowsPosition(code), landing || crash) << code;
    EXPECT_EQ(reportPositionIsLanding(code), landing) << code;
  }
  EXPECT_EQ(endingTitle(Ending::interrupted(130)), "");
}

}  // namespace
}  // namespace flightsim
