#include <gtest/gtest.h>

#include <cmath>

#include "autopilot/PanelReading.h"
#include "autopilot/PilotKeys.h"
#include "flight/Rhumb.h"
#include "flight/Winds.h"
#include "support/FakeConsole.h"
#include "support/Golden.h"
#include "support/PilotedRun.h"
#include "terminal/Repaint.h"

namespace flightsim {
namespace {

using autopilot::ApproachChart;
using autopilot::PilotKeys;
using autopilot::PracticePoint;

ApproachChart chart(float freq) {
  return autopilot::approachFor(freq).value();
}

// Whether a straight line from the position along the heading (calm air,
// below 4,000 feet) passes through the gate: 10 to 12 nm out, within 2.5
// degrees of the gate radial.
bool headingCrossesGate(const ApproachChart& c, Position from, float heading) {
  for (float nm = 0; nm < 10; nm += 0.02f) {
    const Position p = rhumbStep(from.lat, from.lon, heading, nm);
    const CourseDistance r = courseAndDistance(c.station.lat, c.station.lon, p.lat, p.lon);
    const float radial = r.course >= 360 ? r.course - 360 : r.course;
    if (r.distance >= 10 && r.distance <= 12 && std::fabs(radial - c.gateRadial) <= 2.5f)
      return true;
  }
  return false;
}

// A practice start on a host of the test, the way `flightsim --start` flies
// it: the autopilot unseen to the point, then the host's keys.
struct Practice {
  Practice(std::uint64_t seed, float freq, PracticePoint point)
      : run(seed, freq, {}, PilotKeys::practice(point), ReplayConsole::After::player) {
    run.con.captureBytes = true;
    run.con.maxReads = 500;
    run.replay.onHandOver([this](const HandOver& h) { handOver = h; });
  }

  // Flies to the host's first key read, the hand-over, and stops there:
  // whether it came, with the state, the host's picture and what the host
  // had been sent and asked until then.
  bool reach() {
    run.con.keySource = [this]() -> std::string {
      if (!fs) {
        fs = run.sim.fs;
        shown = run.con.screen;
        sent = run.con.bytes;
        pausesBefore = run.con.pauses.size();
      }
      run.con.interruptWith = 124;
      return {};
    };
    ending = run.fly();
    return fs.has_value();
  }

  testing::PilotedRun run;
  std::optional<HandOver> handOver;
  std::optional<FlightState> fs;
  ScreenModel shown;
  std::string sent;
  std::size_t pausesBefore = 0;
  Ending ending;
};

// Nothing reached the host before the hand-over but the picture, painted
// whole once; it was asked for no key and no pause until then, and the
// controls passed on the pass the autopilot found the point.
void expectUnseenUntilTheHandOver(const Practice& p) {
  ScreenModel shown;
  shown.feed(p.sent);
  EXPECT_EQ(p.sent, repaint(shown));
  EXPECT_EQ(p.pausesBefore, 0u);
  ASSERT_TRUE(p.handOver);
  EXPECT_EQ(p.handOver->reason, HandOver::Reason::partsOver);
  EXPECT_EQ(p.handOver->pass, p.run.pilot.reachedAt().value());
  EXPECT_EQ(p.run.con.reads, 1);
}

// One approach a test.
struct EachApproach : ::testing::TestWithParam<float> {};

TEST_P(EachApproach, GateIsFiveMilesOutSlowedConfiguredAndHeadedAcrossIt) {
  const ApproachChart c = chart(GetParam());
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Practice practice(seed, GetParam(), PracticePoint::gate);
    ASSERT_TRUE(practice.reach());
    const FlightState& fs = *practice.fs;
    const float toGate =
        courseAndDistance(fs.latitude, fs.longitude, c.gate.lat, c.gate.lon).distance;
    EXPECT_GT(toGate, 4.5f);
    EXPECT_LE(toGate, 5.1f);
    // The autopilot's estimate, from the Omega readout's tenths of a minute.
    EXPECT_NEAR(practice.run.pilot.pilot().gateDistance().value(), toGate, 0.1f);
    EXPECT_LE(fs.altitude, 4000);
    EXPECT_EQ(windForAltitude(practice.run.sim.tables.winds, fs.altitude).speed, 0);
    EXPECT_EQ(fs.thrustLever, 6);
    EXPECT_EQ(fs.flapsRow, 12);
    EXPECT_EQ(fs.gearRow, 12);
    EXPECT_LT(fs.airspeed, 100);
    EXPECT_EQ(fs.vorFreq, c.freq);
    EXPECT_FALSE(fs.is(Flag::approachMode));
    // Across the gate, but not yet on the final course.
    EXPECT_TRUE(headingCrossesGate(c, {fs.latitude, fs.longitude}, fs.heading));
    EXPECT_GT(std::fabs(autopilot::wrap180(fs.heading - c.finalCourse)), 1);
    expectUnseenUntilTheHandOver(practice);
    // The host's picture is the flight panel of that pass, the VOR tuned
    // to the approach, the DME its distance: what the player flies by.
    const autopilot::FlightView v = autopilot::readFlightPanel(practice.shown);
    EXPECT_EQ(autopilot::pictureOn(practice.shown), autopilot::Picture::flight);
    EXPECT_EQ(v.vorFreq, c.freq);
    EXPECT_NEAR(v.dme,
                courseAndDistance(c.station.lat, c.station.lon, fs.latitude, fs.longitude).distance,
                0.2);
    EXPECT_FALSE(v.radarAltitude);
  }
}

TEST_P(EachApproach, FinalIsTheFirstPassOfTheApproach) {
  const ApproachChart c = chart(GetParam());
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Practice practice(seed, GetParam(), PracticePoint::final);
    ASSERT_TRUE(practice.reach());
    const FlightState& fs = *practice.fs;
    EXPECT_TRUE(fs.is(Flag::approachMode));
    // No approach step yet: the ILS starts at the outer marker on the
    // centre line.
    EXPECT_EQ(fs.rwyAlong, 36481);
    EXPECT_EQ(fs.rwyCross, 0);
    EXPECT_EQ(fs.finalCourse, c.finalCourse);
    EXPECT_LE(fs.altitude, 4000);
    // Near the glide path and on its way down.
    EXPECT_NEAR(fs.altitude, 1800, 120);
    EXPECT_LT(fs.pitch, 0);
    EXPECT_EQ(fs.flapsRow, 12);
    EXPECT_EQ(fs.gearRow, 12);
    EXPECT_TRUE(practice.run.pilot.pilot().captured());
    expectUnseenUntilTheHandOver(practice);
    // The radar altimeter shows the height: the approach's picture.
    const autopilot::FlightView v = autopilot::readFlightPanel(practice.shown);
    ASSERT_TRUE(v.radarAltitude);
    EXPECT_NEAR(*v.radarAltitude, fs.altitude, 1);
  }
}

// The gate start hands over in a steady state, read off the host's
// picture: the rudder centred and the compass on the intercept heading, 11
// degrees left of the final course the row names, for many seeds (the
// crosswinds and drifts of the takeoff differ with each).
TEST_P(EachApproach, GateHandsOverSteadyOnTheInterceptHeading) {
  const ApproachChart c = chart(GetParam());
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Practice practice(seed, GetParam(), PracticePoint::gate);
    ASSERT_TRUE(practice.reach());
    const autopilot::FlightView v = autopilot::readFlightPanel(practice.shown);
    EXPECT_EQ(v.rudder, 0);
    EXPECT_EQ(v.heading, c.interceptHeading);
    EXPECT_EQ(v.pitch, 0);
    EXPECT_EQ(v.vorRadial, c.gateRadial);
    EXPECT_FALSE(v.markerLamp);
  }
}

INSTANTIATE_TEST_SUITE_P(Practice, EachApproach,
                         ::testing::ValuesIn(autopilot::approachFrequencies()));

// The hand-over of runs from a seed, as the host gets it.
struct HandOverState {
  std::string picture;
  FlightState fs;
};

HandOverState handOver(std::uint64_t seed, float freq, PracticePoint point) {
  Practice practice(seed, freq, point);
  EXPECT_TRUE(practice.reach());
  return {testing::screenDump(practice.shown), practice.fs.value_or(FlightState{})};
}

TEST(PracticeStart, TheSameSeedHandsOverTheSameState) {
  for (float freq : {112.2f, 112.8f}) {
    for (PracticePoint point : {PracticePoint::gate, PracticePoint::final}) {
      const HandOverState a = handOver(7, freq, point);
      const HandOverState b = handOver(7, freq, point);
      const HandOverState other = handOver(8, freq, point);
      EXPECT_EQ(a.picture, b.picture);
      for (float FlightState::*f :
           {&FlightState::clockSec, &FlightState::latitude, &FlightState::longitude,
            &FlightState::heading, &FlightState::altitude, &FlightState::airspeed,
            &FlightState::fuelLbs, &FlightState::crossWind, &FlightState::rwyAlong})
        EXPECT_EQ(a.fs.*f, b.fs.*f);
      EXPECT_NE(a.fs.crossWind, other.fs.crossWind);
    }
  }
}

// From the final hand-over with no keys at all the aircraft flies on down
// into the ground.
TEST(PracticeStart, FromFinalNoKeysCrash) {
  for (float freq : autopilot::approachFrequencies()) {
    Practice practice(3, freq, PracticePoint::final);
    EXPECT_EQ(practice.run.fly(), Ending::outcome(3)) << freq;
    EXPECT_TRUE(practice.handOver);
    EXPECT_EQ(practice.run.con.screen.text(1), "YOU FLEW INTO THE GROUND DURING FINAL APPROACH.");
  }
}

// Handed the controls at final, a player who flies by the host's picture
// alone lands: here a fresh autopilot, reading the host's screen.
TEST(PracticeStart, FromFinalTheAutopilotHandedTheControlsLands) {
  for (float freq : autopilot::approachFrequencies()) {
    for (std::uint64_t seed : {4u, 5u}) {
      Practice practice(seed, freq, PracticePoint::final);
      autopilot::Autopilot player(chart(freq), {});
      practice.run.con.keySource = [&]() -> std::string {
        player.look(practice.run.con.screen);
        return std::string(player.key());
      };
      EXPECT_EQ(practice.run.fly(), Ending::outcome(0)) << freq << " seed " << seed;
      EXPECT_TRUE(practice.handOver);
      EXPECT_EQ(player.leg(), autopilot::Leg::rollOut);
    }
  }
}

// The way there goes wrong (here a tail strike): the run ends on its own
// report, unseen, and the controls never pass; nothing reached the host.
TEST(PracticeStart, AWayThereThatEndsHandsNothingOver) {
  autopilot::FlightPlan strike;
  strike.takeoff.rotateAtKnots = 120;
  testing::PilotedRun run(3, 112.8f, strike, PilotKeys::practice(PracticePoint::gate),
                          ReplayConsole::After::player);
  run.con.captureBytes = true;
  EXPECT_EQ(run.fly(), Ending::takeoffFailure(1));
  EXPECT_FALSE(run.pilot.reachedAt());
  EXPECT_FALSE(run.replay.handOver());
  EXPECT_EQ(run.con.reads, 0);
  EXPECT_TRUE(run.con.bytes.empty());
}

TEST(PracticeStart, PointsAndApproachesByName) {
  EXPECT_EQ(autopilot::practicePointNamed("gate"), PracticePoint::gate);
  EXPECT_EQ(autopilot::practicePointNamed("final"), PracticePoint::final);
  for (const char* bad : {"", "Gate", "finals", "gate ", "runway"})
    EXPECT_FALSE(autopilot::practicePointNamed(bad).has_value()) << bad;

  for (float freq : autopilot::approachFrequencies()) {
    const auto c = autopilot::approachFor(freq);
    ASSERT_TRUE(c.has_value()) << freq;
    EXPECT_EQ(c->freq, freq);
    EXPECT_NE(c->finalCourse, 0);
  }
  const ApproachChart jfk = chart(115.9f);
  EXPECT_EQ(jfk.gateRadial, 238);
  EXPECT_EQ(jfk.finalCourse, 28);
  EXPECT_EQ(jfk.interceptHeading, 17);
  EXPECT_NEAR(
      courseAndDistance(jfk.station.lat, jfk.station.lon, jfk.gate.lat, jfk.gate.lon).distance, 11,
      0.05);
  // Stations without an approach, frequencies of none, and a frequency near
  // one but not equal to it in single precision.
  for (float freq : {113.8f, 117.7f, 0.0f, 999.9f, 115.91f, -112.8f})
    EXPECT_FALSE(autopilot::approachFor(freq).has_value()) << freq;
}

}  // namespace
}  // namespace flightsim
