#include <gtest/gtest.h>

#include <cmath>

#include "flight/DeadReckon.h"
#include "flight/Rhumb.h"
#include "flight/Winds.h"

namespace flightsim {
namespace {

struct DeadReckonTest : ::testing::Test {
  FlightState fs;
  WindsAloft winds;

  // The flight's starting condition, in calm air.
  void SetUp() override {
    fs.airspeed = fs.prevAirspeed = 380;
    fs.pitch = fs.prevPitch = 10;
    fs.heading = fs.prevHeading = 75;
    fs.altitude = fs.prevAltitude = 1900;
    at(39.8667f, 75.25f);
    fs.clockSec = fs.legStartTime = 28920;
  }

  void at(float lat, float lon) {
    fs.latitude = fs.drLat = fs.legStartLat = lat;
    fs.longitude = fs.drLong = fs.legStartLong = lon;
  }

  void pass() {
    fs.clockSec = fs.clockSec + 3;
    fs.dt = 3;
    deadReckon(fs, winds);
  }

  Position flown(Position from, float heading, float airspeed, float seconds) {
    const Polar g = groundVector(winds, heading, airspeed, 10, 1900);
    return rhumbStep(from.lat, from.lon, g.angle, seconds * g.magnitude / 3600.0f);
  }
};

TEST_F(DeadReckonTest, SteadyLegIsReflownFromItsStartAfter60Seconds) {
  const Position start{39.8667f, 75.25f};
  for (int k = 1; k < 20; ++k) {
    pass();
    ASSERT_EQ(fs.flag(Flag::steadyLeg), 1) << k;
    ASSERT_EQ(fs.legStartLat, start.lat) << k;
    ASSERT_EQ(fs.legStartTime, 28920) << k;
  }
  pass();  // 60 s after the leg began
  const Position refly = flown(start, 75, 380, 60);
  EXPECT_EQ(fs.latitude, refly.lat);
  EXPECT_EQ(fs.longitude, refly.lon);
  EXPECT_EQ(fs.drLat, refly.lat);
  EXPECT_EQ(fs.legStartLong, refly.lon);
  EXPECT_EQ(fs.legStartTime, fs.clockSec);
  EXPECT_EQ(fs.flag(Flag::steadyLeg), 0);

  pass();  // the next steady pass is a single step again
  const Position step = flown(refly, 75, 380, 3);
  EXPECT_EQ(fs.latitude, step.lat);
  EXPECT_EQ(fs.longitude, step.lon);
  EXPECT_EQ(fs.legStartLat, refly.lat);
  EXPECT_EQ(fs.flag(Flag::steadyLeg), 1);
}

TEST_F(DeadReckonTest, PassAfterAChangeFliesThePreviousPassState) {
  fs.airspeed = 200;
  pass();
  const Position first = flown({39.8667f, 75.25f}, 75, 380, 3);
  EXPECT_EQ(fs.latitude, first.lat);
  EXPECT_EQ(fs.longitude, first.lon);
  // A change starts a new leg here.
  EXPECT_EQ(fs.legStartLat, first.lat);
  EXPECT_EQ(fs.legStartLong, first.lon);
  EXPECT_EQ(fs.legStartTime, fs.clockSec);
  EXPECT_EQ(fs.flag(Flag::steadyLeg), 0);
  EXPECT_EQ(fs.prevAirspeed, 200);

  pass();
  const Position second = flown(first, 75, 200, 3);
  EXPECT_EQ(fs.latitude, second.lat);
  EXPECT_EQ(fs.longitude, second.lon);
}

TEST_F(DeadReckonTest, OmegaReadoutDoesNotCarryMinutes) {
  struct Case {
    float lat, lon, latDeg, latMin, longDeg, longMin;
  } cases[] = {
      {39.99999f, 75.25f, 39, 59.9994f, 75, 15},
      {39.8667f, 0.5f, 39, 52.002f, 0, 30},
  };
  for (const Case& c : cases) {
    fs.airspeed = fs.prevAirspeed = 0;  // stand still
    at(c.lat, c.lon);
    pass();
    EXPECT_EQ(fs.omegaLatDeg, c.latDeg) << c.lat;
    EXPECT_NEAR(fs.omegaLatMin, c.latMin, 0.001f) << c.lat;
    EXPECT_EQ(fs.omegaLongDeg, c.longDeg) << c.lon;
    EXPECT_NEAR(fs.omegaLongMin, c.longMin, 0.001f) << c.lon;
  }
}

// Flying on over the pole, past the equator or past Greenwich keeps every
// position and readout field finite.
TEST_F(DeadReckonTest, FlyingOutOfTheAreaStaysFinite) {
  struct Case {
    float lat, lon, heading;
  } cases[] = {{89.95f, 75, 0}, {89.99f, 75, 90}, {0.05f, 75, 180}, {40, 0.05f, 90}};
  for (const Case& c : cases) {
    at(c.lat, c.lon);
    fs.airspeed = fs.prevAirspeed = 700;
    fs.heading = fs.prevHeading = c.heading;
    for (int k = 0; k < 400; ++k) {
      pass();
      const float fields[] = {fs.latitude,    fs.longitude,   fs.legStartLat,  fs.legStartLong,
                              fs.omegaLatDeg, fs.omegaLatMin, fs.omegaLongDeg, fs.omegaLongMin,
                              fs.groundTrack, fs.groundSpeed};
      for (float v : fields) ASSERT_TRUE(std::isfinite(v)) << c.lat << " " << c.heading << " " << k;
    }
  }
}

}  // namespace
}  // namespace flightsim
