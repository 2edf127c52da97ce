#include <gtest/gtest.h>

#include "protocol/Protocol.h"
#include "support/PilotedRun.h"

namespace flightsim {
namespace {

using autopilot::IlsTracker;

// One approach a test, so that the six can run side by side.
struct Landing : ::testing::TestWithParam<float> {};

// Twenty flights from the briefing to the stop at one approach. On every
// pass of the approach the autopilot's bounds on where it is and on the
// crosswind hold the truth behind the panel.
TEST_P(Landing, LandsForTwentySeedsWithItsEstimatesHoldingTheTruth) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    testing::PilotedRun run(seed, GetParam());
    const FlightState& fs = run.sim.fs;
    int checked = 0;
    bool held = true;
    // Asked at each read after the autopilot has looked at its picture.
    run.con.keySource = [&]() -> std::string {
      const IlsTracker* t = run.pilot.pilot().tracker();
      if (t && t->passes() > 0 && !t->grounded() && fs.is(Flag::approachMode) &&
          !fs.is(Flag::onGround)) {
        const float along = fs.rwyAlong, cross = fs.rwyCross;
        const float drift = fs.crossWind * fs.dt * 1.69f;
        const auto inside = [](IlsTracker::Range r, float v) { return r.lo <= v && v <= r.hi; };
        const bool ok =
            inside(t->along(), along) && inside(t->cross(), cross) && inside(t->drift(), drift);
        EXPECT_TRUE(ok) << "seed " << seed << " pass " << t->passes() << ": along " << t->along().lo
                        << ".." << t->along().hi << " (" << along << "), cross " << t->cross().lo
                        << ".." << t->cross().hi << " (" << cross << "), drift " << t->drift().lo
                        << ".." << t->drift().hi << " (" << drift << ")";
        held = held && ok;
        ++checked;
      }
      return {};
    };
    const Ending e = run.fly();
    EXPECT_EQ(e, Ending::outcome(0))
        << "seed " << seed << " kind " << static_cast<int>(e.kind) << " code " << e.code;
    EXPECT_GT(checked, 50) << "seed " << seed;
    if (!held) break;
  }
}

INSTANTIATE_TEST_SUITE_P(EachApproach, Landing,
                         ::testing::ValuesIn(autopilot::approachFrequencies()));

// The en-route part as the panel shows it: the station tuned and its gate
// radial selected by typed numbers, the lamp in the gate, the capture below
// 4,000 feet, and the receiver's last picture kept once the ILS has it.
TEST(LandingRadio, TunesSelectsTheGateRadialSeesTheLampAndCaptures) {
  testing::PilotedRun run(5, 115.9f);  // gate radial 238, final course 028
  run.con.captureBytes = true;
  const FlightState& fs = run.sim.fs;
  const ScreenModel& screen = run.con.screen;
  bool centred = false;
  bool lampSeen = false;
  bool captured = false;
  float captureAltitude = 0;
  std::string flagAtCapture;
  std::string shownFlag;
  run.con.keySource = [&]() -> std::string {
    if (run.sim.phase == Phase::flight && !captured) {
      if (screen.text(13, 39, 4) == "FROM" && screen.text(18, 39, 3) == "238" &&
          screen.cell(17, 40).ch == static_cast<std::uint8_t>(boxVertical))
        centred = true;
      // The lamp between "> <" under MARKER.
      if (screen.reverseAt(18, 21)) lampSeen = true;
      if (fs.is(Flag::approachMode)) {
        captured = true;
        captureAltitude = fs.altitude;
        flagAtCapture = fs.vorFlag;
        shownFlag = screen.text(13, 39, 4);
      }
    }
    return {};
  };
  EXPECT_EQ(run.fly(), Ending::outcome(0));
  // Typed through the line input as a player types, echoed where the
  // console shows it; the console's own number entry was never asked.
  EXPECT_NE(run.con.bytes.find("VOR FREQ 115.9"), std::string::npos);
  EXPECT_NE(run.con.bytes.find("VOR RADIAL 238"), std::string::npos);
  EXPECT_TRUE(run.con.prompts.empty());
  EXPECT_EQ(fs.vorFreq, 115.9f);
  EXPECT_TRUE(centred);
  EXPECT_TRUE(lampSeen);
  EXPECT_TRUE(captured);
  EXPECT_LE(captureAltitude, 4000);
  // The capture pass sets the receiver out; the panel keeps what it showed.
  EXPECT_EQ(flagAtCapture, "OUT ");
  EXPECT_EQ(shownFlag, "FROM");
  EXPECT_EQ(fs.finalCourse, 28);
}

}  // namespace
}  // namespace flightsim
