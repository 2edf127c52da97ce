#include "autopilot/Navigation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "flight/Dynamics.h"
#include "flight/FlightLoop.h"
#include "flight/Rhumb.h"
#include "flight/Winds.h"
#include "support/FakeConsole.h"

namespace flightsim {
namespace {

// The rudder keys, fed through the game's own key decoding and turn, bring
// the heading round to the one wanted and end there with the rudder
// centred, never passing it. The turn onto the final course across the
// gate (11 degrees) takes three passes; a long turn goes at 10 degrees a
// pass and more.
TEST(Navigation, RudderKeysTurnOntoTheHeadingAndCentre) {
  struct Case {
    float from, to;
    int mostPasses;
  };
  const Case cases[] = {
      {17, 28, 3},  {28, 17, 3},   {206, 217, 3}, {64, 75, 3},    {75, 76, 2},   {75, 74, 2},
      {359, 0, 2},  {75, 75, 0},   {100, 112, 4}, {10, 1, 10},    {350, 20, 13}, {20, 350, 13},
      {0, 180, 19}, {90, 270, 19}, {200, 195, 6}, {300, 120, 19}, {45, 135, 15}, {135, 45, 15},
  };
  for (const Case& c : cases) {
    testing::FakeConsole con;
    SeededRandom rnd(1);
    Sim sim(con, rnd);
    FlightState& fs = sim.fs;
    fs.heading = c.from;
    int passes = 0;
    float travelled = 0;
    const float wanted = autopilot::wrap180(c.to - c.from);
    while (passes < 40) {
      const auto key = autopilot::rudderKeyToward(c.to, fs.heading, static_cast<int>(fs.rudder));
      if (key.empty() && fs.rudder == 0 && fs.heading == c.to) break;
      if (!key.empty()) decodeFlightKey(sim, key);
      const float before = fs.heading;
      turnByRudder(fs);
      travelled += autopilot::wrap180(fs.heading - before);
      ++passes;
      EXPECT_LE(std::fabs(travelled), std::fabs(wanted)) << c.from << " to " << c.to;
    }
    EXPECT_EQ(fs.heading, c.to) << c.from << " to " << c.to;
    EXPECT_EQ(fs.rudder, 0) << c.from << " to " << c.to;
    EXPECT_LE(passes, c.mostPasses) << c.from << " to " << c.to;
  }
}

TEST(Navigation, OffsetFromALine) {
  const Position g{40, 75};
  const Position ahead = rhumbStep(g.lat, g.lon, 180, 5);  // 5 nm south of g
  const Position right = rhumbStep(ahead.lat, ahead.lon, 270, 1);
  // Flying north toward g: 5 nm to go; one mile west is left of the line.
  const autopilot::LineOffset on = autopilot::offsetFromLine(ahead, g, 0);
  EXPECT_NEAR(on.toGo, 5, 0.02);
  EXPECT_NEAR(on.right, 0, 0.02);
  const autopilot::LineOffset off = autopilot::offsetFromLine(right, g, 0);
  EXPECT_NEAR(off.toGo, 5, 0.05);
  EXPECT_NEAR(off.right, -1, 0.02);
  EXPECT_NEAR(off.distance, std::sqrt(26.0f), 0.05);
  // Past the point the distance to go is negative.
  EXPECT_NEAR(autopilot::offsetFromLine(ahead, g, 180).toGo, -5, 0.02);
}

// Flown level through a known wind, with the position read off the Omega
// readout to a tenth of a minute, the estimate finds the wind, and the
// heading it gives makes good the track.
TEST(Navigation, TheWindFromTheOmegaTrackAgainstTheHeading) {
  struct Case {
    float dir, speed, heading, airspeed, track;
  };
  const Case cases[] = {
      {270, 40, 45, 400, 120},
      {20, 150, 300, 700, 250},
      {180, 25, 0, 200, 10},
      {95, 60, 200, 220, 330},
  };
  for (const Case& c : cases) {
    WindsAloft winds;
    winds.windDir[2] = c.dir;
    winds.windSpeed[2] = c.speed;
    const float altitude = 9000;
    autopilot::WindEstimate wind;
    Position at{41.2f, 80.3f};
    for (int pass = 0; pass < 60; ++pass) {
      autopilot::FlightView v;
      v.heading = c.heading;
      v.airspeed = c.airspeed;
      v.altitude = altitude;
      v.omegaShown = true;
      // The readout: whole degrees and minutes to the tenth.
      const auto shown = [](float deg) {
        const float whole = std::floor(deg);
        return whole + std::round((deg - whole) * 600) / 600;
      };
      v.latitude = shown(at.lat);
      v.longitude = shown(at.lon);
      wind.observe(v);
      const Polar g = groundVector(winds, c.heading, c.airspeed, 0, altitude);
      at = rhumbStep(at.lat, at.lon, g.angle, g.magnitude * 3 / 3600);
    }
    ASSERT_TRUE(wind.known());
    const Components truth =
        polarToComponents(c.dir + 180 >= 360 ? c.dir - 180 : c.dir + 180, c.speed);
    EXPECT_NEAR(wind.east(), truth.east, 3) << c.dir << "@" << c.speed;
    EXPECT_NEAR(wind.north(), truth.north, 3) << c.dir << "@" << c.speed;
    const float heading = autopilot::headingForTrack(c.track, c.airspeed, wind);
    const Polar made = groundVector(winds, heading, c.airspeed, 0, altitude);
    EXPECT_NEAR(autopilot::wrap180(made.angle - c.track), 0, 0.5) << c.dir << "@" << c.speed;
  }
  // Before a minute of level flight nothing is known, and a change of
  // altitude starts afresh.
  autopilot::WindEstimate fresh;
  autopilot::FlightView v;
  v.omegaShown = true;
  v.latitude = 40;
  v.longitude = 75;
  v.airspeed = 300;
  for (int i = 0; i < 20; ++i) fresh.observe(v);
  EXPECT_FALSE(fresh.known());
  EXPECT_EQ(autopilot::headingForTrack(123, 300, fresh), 123);
  for (int i = 0; i < 5; ++i) fresh.observe(v);
  EXPECT_TRUE(fresh.known());
  v.altitude = 500;
  fresh.observe(v);
  EXPECT_FALSE(fresh.known());
}

}  // namespace
}  // namespace flightsim
