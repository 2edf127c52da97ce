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

  // Where the aircraft stands, to a few float steps of the longitude (the
  // trigonometry may round a step differently).
  void expectAt(Position p, const char* what) {
    EXPECT_NEAR(fs.latitude, p.lat, 2e-5f) << what;
    EXPECT_NEAR(fs.longitude, p.lon, 2e-5f) << what;
  }
};

// The positions, worked by hand in calm air: the ground speed is the
// airspeed times cos 10 deg of pitch; a rhumb line of d nautical miles on
// heading 075 goes d cos 75 / 60 deg north and d sin 75 / 60 / cos(mid
// latitude) deg east, and longitudes here grow westwards. 380 kt for 60 s is
// 6.236 nm: 0.02690 deg north, 0.13084 deg east.
const Position start{39.8667f, 75.25f};
const Position after60s{39.8936043f, 75.1191559f};
// And 3 s more at 380 kt: 0.31 nm.
const Position after63s{39.8949509f, 75.1126099f};
// 3 s at 380 kt from the start, then 3 s at 200 kt.
const Position after3s{39.8680458f, 75.2434616f};
const Position after3sThen3sAt200{39.8687553f, 75.2400208f};

TEST_F(DeadReckonTest, SteadyLegIsReflownFromItsStartAfter60Seconds) {
  for (int k = 1; k < 20; ++k) {
    pass();
    ASSERT_EQ(fs.flag(Flag::steadyLeg), 1) << k;
    ASSERT_EQ(fs.legStartLat, start.lat) << k;
    ASSERT_EQ(fs.legStartTime, 28920) << k;
  }
  pass();  // 60 s after the leg began
  expectAt(after60s, "the leg re-flown");
  EXPECT_EQ(fs.drLat, fs.latitude);
  EXPECT_EQ(fs.legStartLat, fs.latitude);
  EXPECT_EQ(fs.legStartLong, fs.longitude);
  EXPECT_EQ(fs.legStartTime, fs.clockSec);
  EXPECT_EQ(fs.flag(Flag::steadyLeg), 0);

  const float legLat = fs.legStartLat;
  pass();  // the next steady pass is a single step again
  expectAt(after63s, "one step on");
  EXPECT_EQ(fs.legStartLat, legLat);
  EXPECT_EQ(fs.flag(Flag::steadyLeg), 1);
}

TEST_F(DeadReckonTest, PassAfterAChangeFliesThePreviousPassState) {
  fs.airspeed = 200;
  pass();
  expectAt(after3s, "the pass flown at the previous airspeed");
  // A change starts a new leg here.
  EXPECT_EQ(fs.legStartLat, fs.latitude);
  EXPECT_EQ(fs.legStartLong, fs.longitude);
  EXPECT_EQ(fs.legStartTime, fs.clockSec);
  EXPECT_EQ(fs.flag(Flag::steadyLeg), 0);
  EXPECT_EQ(fs.prevAirspeed, 200);

  pass();
  expectAt(after3sThen3sAt200, "the next pass at the new airspeed");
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
