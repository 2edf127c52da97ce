#include <gtest/gtest.h>

#include <functional>

#include "support/Golden.h"
#include "support/PilotedRun.h"

namespace flightsim {
namespace {

using autopilot::FlightPlan;

// Each outcome of the flight, reached from the briefing by the autopilot
// making the matching mistake. Code 8 (contact without a flare) cannot be
// flown: without a flare the nose must be down to descend, and that grades
// as code 3 first; its report is shown by setting the state in the report
// tests.
TEST(Endings, EachMistakeEndsInItsReport) {
  struct Case {
    const char* what;
    std::function<void(FlightPlan&)> mistake;
    int code;
    const char* line;  // a line of the report
  };
  const Case cases[] = {
      {"dive en route", [](auto& p) { p.diveEnRoute = true; }, 1, "YOU FLEW INTO THE GROUND."},
      {"flare with thrust, nose high",
       [](auto& p) {
         p.flareLever = 5;
         p.flarePitch = 2;
       },
       2, "YOU ACCIDENTLY STALLED THE AIRCRAFT DURING FINAL APPROACH."},
      {"no flare", [](auto& p) { p.flare = false; }, 3,
       "YOU FLEW INTO THE GROUND DURING FINAL APPROACH."},
      {"flare at 150 feet", [](auto& p) { p.flareAtFeet = 150; }, 4,
       "YOU FLARED AT TOO HIGH AN ALTITUDE DURING FINAL APPROACH."},
      {"flare at 90 feet", [](auto& p) { p.flareAtFeet = 90; }, 5,
       "---- A MINOR CRASH HAS OCCURED ----"},
      {"flare at 90 feet, wheels up",
       [](auto& p) {
         p.flareAtFeet = 90;
         p.lowerGear = false;
       },
       5, "YOU FORGOT TO LOWER THE LANDING GEAR."},
      {"wheels up", [](auto& p) { p.lowerGear = false; }, 6,
       "YOU FORGOT TO LOWER THE LANDING GEAR."},
      {"touch down beside the runway", [](auto& p) { p.aimCrossFeet = 150; }, 7,
       "YOU FAILED TO TOUCH DOWN INSIDE THE RUNWAY."},
      {"no reverse thrust", [](auto& p) { p.reverse = false; }, 9,
       "YOU ROLLED PAST THE FAR END OF THE RUNWAY."},
      {"missed approach at 15 feet", [](auto& p) { p.missedAtFeet = 15; }, 9,
       "YOU ROLLED OFF THE RUNWAY AFTER TOUCHING DOWN."},
      {"missed approach at 500 feet", [](auto& p) { p.missedAtFeet = 500; }, 10,
       "YOU HAVE FOLLOWED PROPER PROCEDURES."},
  };
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    for (const Case& c : cases) {
      FlightPlan plan;
      c.mistake(plan);
      testing::PilotedRun run(seed, 112.8f, plan);
      const Ending e = run.fly();
      EXPECT_EQ(e.kind, Ending::Kind::outcome) << c.what << ", seed " << seed;
      EXPECT_EQ(e.code, c.code) << c.what << ", seed " << seed;
      bool shown = false;
      for (int r = 0; r < ScreenModel::rows; ++r) shown = shown || run.con.screen.text(r) == c.line;
      EXPECT_TRUE(shown) << c.what << ": no line \"" << c.line << "\"";
    }
  }
}

// A flight flown into the ground en route: the report keeps the upper panel
// with the readings of the crash.
TEST(Endings, CrashEnRouteKeepsThePanelReadings) {
  FlightPlan plan;
  plan.diveEnRoute = true;
  testing::PilotedRun run(4, 112.8f, plan);
  EXPECT_EQ(run.fly(), Ending::outcome(1));
  testing::expectGolden(run.con.screen, "flight_code1_flown");
  // Keys typed ahead were dropped after the briefing and at the hand-over.
  EXPECT_EQ(run.con.discards, 2);
}

}  // namespace
}  // namespace flightsim
