#include <gtest/gtest.h>

#include <cmath>

#include "autopilot/PracticeFlight.h"
#include "flight/Rhumb.h"
#include "flight/Winds.h"
#include "support/FakeConsole.h"
#include "support/Golden.h"

namespace flightsim {
namespace {

using autopilot::ApproachChart;
using autopilot::PracticeFlight;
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

// One approach a test.
struct Practice : ::testing::TestWithParam<float> {};

TEST_P(Practice, GateIsFiveMilesOutSlowedConfiguredAndHeadedAcrossIt) {
  const ApproachChart c = chart(GetParam());
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    testing::FakeConsole host;
    SeededRandom random(seed);
    PracticeFlight practice(host, random, c, PracticePoint::gate);
    ASSERT_TRUE(practice.reach()) << "seed " << seed;
    const FlightState& fs = practice.sim().fs;
    const float toGate =
        courseAndDistance(fs.latitude, fs.longitude, c.gate.lat, c.gate.lon).distance;
    EXPECT_GT(toGate, 4.5f) << "seed " << seed;
    EXPECT_LE(toGate, 5.1f) << "seed " << seed;
    // The autopilot's estimate, from the Omega readout's tenths of a minute.
    EXPECT_NEAR(practice.console().pilot().gateDistance().value(), toGate, 0.1f) << "seed " << seed;
    EXPECT_LE(fs.altitude, 4000);
    EXPECT_EQ(windForAltitude(practice.sim().tables.winds, fs.altitude).speed, 0);
    EXPECT_EQ(fs.thrustLever, 6);
    EXPECT_EQ(fs.flapsRow, 12);
    EXPECT_EQ(fs.gearRow, 12);
    EXPECT_LT(fs.airspeed, 100);
    EXPECT_EQ(fs.vorFreq, c.freq);
    EXPECT_FALSE(fs.is(Flag::approachMode));
    // Across the gate, but not yet on the final course.
    EXPECT_TRUE(headingCrossesGate(c, {fs.latitude, fs.longitude}, fs.heading)) << "seed " << seed;
    EXPECT_GT(std::fabs(autopilot::wrap180(fs.heading - c.finalCourse)), 1) << "seed " << seed;
    // Flown unseen: nothing reached the host, which was never asked for a
    // key or a pause.
    EXPECT_TRUE(host.bytes.empty());
    EXPECT_EQ(host.reads, 0);
    EXPECT_TRUE(host.pauses.empty());
  }
}

TEST_P(Practice, FinalIsTheFirstPassOfTheApproach) {
  const ApproachChart c = chart(GetParam());
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    testing::FakeConsole host;
    SeededRandom random(seed);
    PracticeFlight practice(host, random, c, PracticePoint::final);
    ASSERT_TRUE(practice.reach()) << "seed " << seed;
    const FlightState& fs = practice.sim().fs;
    EXPECT_TRUE(fs.is(Flag::approachMode));
    // No approach step yet: the ILS starts at the outer marker on the
    // centre line.
    EXPECT_EQ(fs.rwyAlong, 36481);
    EXPECT_EQ(fs.rwyCross, 0);
    EXPECT_EQ(fs.finalCourse, c.finalCourse);
    EXPECT_LE(fs.altitude, 4000);
    // Near the glide path and on its way down.
    EXPECT_NEAR(fs.altitude, 1800, 120) << "seed " << seed;
    EXPECT_LT(fs.pitch, 0);
    EXPECT_EQ(fs.flapsRow, 12);
    EXPECT_EQ(fs.gearRow, 12);
    EXPECT_TRUE(practice.console().pilot().captured());
  }
}

INSTANTIATE_TEST_SUITE_P(EachApproach, Practice,
                         ::testing::ValuesIn(autopilot::approachFrequencies()));

// The hand-over of two runs from the same seed, as the host gets it.
struct HandOver {
  std::string picture;
  FlightState fs;
};

HandOver handOver(std::uint64_t seed, float freq, PracticePoint point) {
  testing::FakeConsole host;
  SeededRandom random(seed);
  PracticeFlight practice(host, random, chart(freq), point);
  EXPECT_TRUE(practice.reach());
  HandOver h{testing::screenDump(practice.console().screen()), practice.sim().fs};
  // The host's picture at its first key read, on the point's pass.
  std::string shown;
  host.keySource = [&]() -> std::string {
    shown = testing::screenDump(host.screen);
    host.interruptWith = 124;
    return {};
  };
  practice.flyOn();
  EXPECT_EQ(shown, h.picture);
  return h;
}

TEST(PracticeStart, TheSameSeedHandsOverTheSameState) {
  for (float freq : {112.2f, 112.8f}) {
    for (PracticePoint point : {PracticePoint::gate, PracticePoint::final}) {
      const HandOver a = handOver(7, freq, point);
      const HandOver b = handOver(7, freq, point);
      const HandOver other = handOver(8, freq, point);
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
    testing::FakeConsole host;
    host.maxReads = 500;
    SeededRandom random(3);
    PracticeFlight practice(host, random, chart(freq), PracticePoint::final);
    ASSERT_TRUE(practice.reach());
    EXPECT_EQ(practice.flyOn(), Ending::outcome(3)) << freq;
    EXPECT_EQ(host.screen.text(1), "YOU FLEW INTO THE GROUND DURING FINAL APPROACH.");
  }
}

// Handed the controls at final, a player who flies by the host's picture
// alone lands: here the autopilot itself, reading the host's screen.
TEST(PracticeStart, FromFinalTheAutopilotHandedTheControlsLands) {
  for (float freq : autopilot::approachFrequencies()) {
    for (std::uint64_t seed : {4u, 5u}) {
      testing::FakeConsole host;
      host.maxReads = 500;
      SeededRandom random(seed);
      const ApproachChart c = chart(freq);
      PracticeFlight practice(host, random, c, PracticePoint::final);
      ASSERT_TRUE(practice.reach());
      autopilot::Autopilot player(c, {});
      host.keySource = [&]() -> std::string {
        player.look(host.screen);
        return std::string(player.key());
      };
      EXPECT_EQ(practice.flyOn(), Ending::outcome(0)) << freq << " seed " << seed;
      EXPECT_EQ(player.leg(), autopilot::Leg::rollOut);
    }
  }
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
