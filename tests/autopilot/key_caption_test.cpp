// The demo's words for the keys the autopilot presses, read off the
// picture they are pressed on.
#include <gtest/gtest.h>

#include "autopilot/KeyCaption.h"
#include "support/PilotedRun.h"

namespace flightsim {
namespace {

using autopilot::keyCaption;
using autopilot::keyCaptionWidth;

// The pictures of one autopilot flight: the departure on the runway, the
// flight panel at its first pass, then configured for the approach, and on
// final.
struct Pictures {
  ScreenModel runway, firstFlightPass, configured, final;
  Pictures() {
    testing::PilotedRun run(3);
    bool flight = false, slowed = false, onFinal = false, runwayTaken = false;
    run.con.keySource = [&]() -> std::string {
      const FlightState& fs = run.sim.fs;
      const bool inFlight = run.sim.phase == Phase::flight;
      if (!runwayTaken && !inFlight) runway = run.con.screen, runwayTaken = true;
      if (!flight && inFlight) firstFlightPass = run.con.screen, flight = true;
      if (flight && !slowed && fs.gearRow == 12 && fs.flapsRow == 12)
        configured = run.con.screen, slowed = true;
      if (!onFinal && fs.is(Flag::approachMode)) final = run.con.screen, onFinal = true;
      return {};
    };
    EXPECT_EQ(run.fly(), Ending::outcome(0));
    EXPECT_TRUE(runwayTaken && flight && slowed && onFinal);
  }
};

TEST(KeyCaption, EachKeyInWordsOfThePictureItIsPressedOn) {
  const Pictures p;
  const auto chart = *autopilot::approachFor(112.8f);
  struct Case {
    const char* what;
    const ScreenModel& picture;
    const char* key;
    std::string caption;
  };
  const Case cases[] = {
      {"flaps on the runway", p.runway, "l", "L FLAPS DOWN"},
      {"brakes", p.runway, "b", "B BRAKES OFF"},
      {"thrust on the runway", p.runway, "f", "F FULL THRUST"},
      {"steering", p.runway, "4", "4 STEER LEFT"},
      {"rotation", p.runway, "8", "8 ROTATE"},
      {"thrust in flight", p.firstFlightPass, "F", "F THRUST UP"},
      {"toward idle", p.firstFlightPass, "S", "S THRUST DOWN"},
      {"wheels while up", p.firstFlightPass, "W", "W WHEELS DOWN"},
      {"wheels while down", p.configured, "W", "W WHEELS UP"},
      {"flaps while up", p.firstFlightPass, "L", "L FLAPS DOWN"},
      {"flaps while down", p.configured, "L", "L FLAPS UP"},
      {"rudder", p.firstFlightPass, "6", "6 RUDDER RIGHT"},
      {"rudder centred", p.firstFlightPass, "5", "5 RUDDER CENTRE"},
      {"nose down", p.firstFlightPass, "8", "8 NOSE DOWN"},
      {"nose up", p.firstFlightPass, "2", "2 NOSE UP"},
      {"level en route", p.firstFlightPass, "0", "0 NOSE LEVEL"},
      {"the flare on final", p.final, "0", "0 FLARE"},
      {"tuning, with what is typed", p.firstFlightPass, "V", "V TUNE 112.8"},
      {"the radial, with what is typed", p.firstFlightPass, "R", "R RADIAL 341"},
      {"reverse", p.final, "Q", "Q REVERSE"},
      {"a key with no words", p.firstFlightPass, "x", "X"},
      {"no key", p.firstFlightPass, "", ""},
  };
  for (const Case& c : cases) {
    const std::string caption = keyCaption(c.picture, c.key, chart);
    EXPECT_EQ(caption, c.caption) << c.what;
    EXPECT_LE(caption.size(), keyCaptionWidth) << c.what;
  }
  // Every key on every picture fits its room on the row.
  for (const ScreenModel* picture : {&p.runway, &p.firstFlightPass, &p.configured, &p.final})
    for (char k = ' '; k <= '~'; ++k)
      EXPECT_LE(keyCaption(*picture, std::string(1, k), chart).size(), keyCaptionWidth) << k;
  EXPECT_EQ(autopilot::legCaption(autopilot::Leg::enRoute), "EN ROUTE");
  EXPECT_EQ(autopilot::legCaption(autopilot::Leg::rollOut), "ROLL-OUT");
}

}  // namespace
}  // namespace flightsim
