// The demo's words for the keys the autopilot presses, read off the
// picture they are pressed on, and a practice start's row read off the
// pictures of its flight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  // Copies of the console's screen taken while the flight runs, so they stay usable after the run
  // that drew them has ended with the constructor.
  ScreenModel runway, firstFlightPass, configured, final;
  Pictures() {
    testing::PilotedRun run(3);
    // One flag for each picture, set in the same statement that copies it, so the first pass that
    // qualifies is kept and later passes do not overwrite it.
    bool flight = false, slowed = false, onFinal = false, runwayTaken = false;
    // Called when the console below is asked for a key, with the panel standing as the autopilot
    // sees it. It types nothing, so it only looks on.
    run.con.keySource = [&]() -> std::string {
      const FlightState& fs = run.sim.fs;
      const bool inFlight = run.sim.phase == Phase::flight;
      if (!runwayTaken && !inFlight) runway = run.con.screen, runwayTaken = true;
      if (!flight && inFlight) firstFlightPass = run.con.screen, flight = true;
      // In the flight panel flaps and wheels are up on row 10 and down on row 12. The departure
      // panel has its own rows for them (11 and 13 at the start), so this waits until the flight
      // has begun.
      if (flight && !slowed && fs.gearRow == 12 && fs.flapsRow == 12)
        configured = run.con.screen, slowed = true;
      if (!onFinal && fs.is(Flag::approachMode)) final = run.con.screen, onFinal = true;
      return {};
    };
    EXPECT_EQ(run.fly(), Ending::outcome(0));
    // A flag still false here means its member is only a blank screen. The check cannot be an
    // ASSERT, which returns and so is not allowed in a constructor; the tests go on after a
    // failure.
    EXPECT_TRUE(runwayTaken && flight && slowed && onFinal);
  }
};

TEST(KeyCaption, EachKeyInWordsOfThePictureItIsPressedOn) {
  const Pictures p;
  const auto chart = *autopilot::approachFor(112.8f);
  struct Case {
    const char* what;
    // A reference into p, so p has to outlive the table.
    const ScreenModel& picture;
    const char* key;
    std::string caption;
  };
  // The same key takes different words from the picture: "8" is ROTATE on the runway and NOSE DOWN
  // in flight, "0" is NOSE LEVEL en route and FLARE on final, and W and L name the position the
  // lever would move to. Either case of a letter is accepted and shown as a capital. A key without
  // words shows as itself, and no key gives an empty caption.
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
  // Leg captions are in capitals, unlike the lower-case names from legName.
  EXPECT_EQ(autopilot::legCaption(autopilot::Leg::enRoute), "EN ROUTE");
  EXPECT_EQ(autopilot::legCaption(autopilot::Leg::rollOut), "ROLL-OUT");
}

// A practice start's row, looking at a run of pictures: what it was told,
// in order.
TEST(PracticeCaption, TheStartsWordsUntilAPictureShowsTheCaptureThenTheFinalsForGood) {
  const Pictures p;
  const auto chart = *autopilot::approachFor(112.8f);
  const ScreenModel report;  // a cleared screen, as a report starts on
  const std::string gate = "PRACTICE: TURN ONTO 075 ACROSS THE GATE";
  const std::string final = "PRACTICE: HOLD THE ILS, FLARE AT 70 FT";
  using autopilot::PracticePoint;
  struct Case {
    const char* what;
    PracticePoint start;
    std::vector<const ScreenModel*> pictures;
    // The texts passed to the callback, one for each change of words and not one for each look.
    std::vector<std::string> told;
  };
  // Nothing is told before the first look: a start at the gate whose first picture already shows
  // the capture never gets the gate's words. A start on final gets the final's words even from a
  // picture without the capture.
  const Case cases[] = {
      {"en route, told once", PracticePoint::gate, {&p.firstFlightPass, &p.configured}, {gate}},
      {"captured", PracticePoint::gate, {&p.configured, &p.final, &p.final}, {gate, final}},
      {"captured at the first look", PracticePoint::gate, {&p.final}, {final}},
      {"the capture is for good",
       PracticePoint::gate,
       {&p.configured, &p.final, &p.configured, &report},
       {gate, final}},
      {"a report or the runway is no capture",
       PracticePoint::gate,
       {&report, &p.runway, &p.configured},
       {gate}},
      {"from final", PracticePoint::final, {&p.configured, &p.final}, {final}},
  };
  for (const Case& c : cases) {
    // Declared before the caption, whose callback holds a reference to it.
    std::vector<std::string> told;
    autopilot::PracticeCaption caption(c.start, chart,
                                       [&told](const std::string& t) { told.push_back(t); });
    for (const ScreenModel* picture : c.pictures) caption.look(*picture);
    EXPECT_EQ(told, c.told) << c.what;
    // The state after the last look must agree with the last text told. back() needs at least one
    // text, which each case has.
    EXPECT_EQ(caption.words(), c.told.back() == final ? PracticePoint::final : PracticePoint::gate)
        << c.what;
  }
}

}  // namespace
}  // namespace flightsim
