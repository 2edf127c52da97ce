/*
 * Checks the wind arithmetic from table lookup to ground track. A band lookup by altitude and the
 * two conversions between east/north components and angle/magnitude are tested alone first. The
 * ground vector, which joins the air vector with the wind, is then tested as a returned value and
 * as fields stored in a flight state. Angles run clockwise from north and winds are named by the
 * direction they blow from.
 */
#include "flight/Winds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace flightsim {
namespace {

// Each band's direction names the band, so a lookup shows which one it used.
WindsAloft numberedBands() {
  WindsAloft w;
  for (int i = 0; i < 11; ++i) {
    // Direction and speed both differ from band to band: band 3 holds 31 degrees and 75, band 10
    // holds 101 and 250.
    w.windDir[i] = static_cast<float>(i) * 10.0f + 1.0f;
    w.windSpeed[i] = static_cast<float>(i) * 25.0f;
  }
  return w;
}

TEST(WindsTest, BandIsFloorOfAltitudeOver4000CappedAt10) {
  // 7999.9 / 4000 is just under 2 and must stay in band 1, while 45000 / 4000 is 11.25 and must be
  // held at 10, the last band filled above.
  const WindsAloft w = numberedBands();
  struct Case {
    float altitude;
    int band;
  } cases[] = {{0, 0}, {3999, 0}, {4000, 1}, {7999.9f, 1}, {39999, 9}, {40000, 10}, {45000, 10}};
  for (const Case& c : cases) {
    const Wind wind = windForAltitude(w, c.altitude);
    // Exact equality on floats works because the lookup must hand back the table entry unchanged,
    // with no interpolation between bands.
    EXPECT_EQ(wind.dir, w.windDir[c.band]) << c.altitude;
    EXPECT_EQ(wind.speed, w.windSpeed[c.band]) << c.altitude;
  }
}

TEST(WindsTest, ComponentsToPolarBoundaries) {
  // North comes out as 360, not 0, and a zero vector as 180. In quadrant 2, east 100 and north -50
  // give 180 - atan(100/50) = 116.565 degrees and sqrt(12500) = 111.803.
  struct Case {
    const char* what;
    float east, north, angle, magnitude;
  } cases[] = {
      {"due north is 360", 0, 5, 360, 5},  {"due south", 0, -5, 180, 5},
      {"due east", 5, 0, 90, 5},           {"due west", -5, 0, 270, 5},
      {"zero vector", 0, 0, 180, 0},       {"quadrant 2", 100, -50, 116.565f, 111.803f},
      {"quadrant 3", -3, -4, 216.870f, 5}, {"quadrant 4", -3, 4, 323.130f, 5},
  };
  for (const Case& c : cases) {
    const Polar p = componentsToPolar(c.east, c.north);
    EXPECT_NEAR(p.angle, c.angle, 0.001f) << c.what;
    EXPECT_NEAR(p.magnitude, c.magnitude, 0.001f) << c.what;
  }
}

// The cosine of 90 degrees is not exactly 0 in single precision, so which
// quadrant a boundary angle falls in shows in the signs of the components.
TEST(WindsTest, BoundaryAnglesBelongToTheLowerQuadrant) {
  struct Case {
    float angle;
    bool eastNegative, northNegative;
    float east, north;
  } cases[] = {
      {0, false, false, 0, 10},  {90, false, false, 10, 0}, {180, false, true, 0, -10},
      {270, true, true, -10, 0}, {360, true, false, 0, 10}, {45, false, false, 7.07107f, 7.07107f},
  };
  for (const Case& c : cases) {
    const Components v = polarToComponents(c.angle, 10);
    // The tolerance below accepts a tiny value of either sign, so only the sign bit tells the
    // quadrants apart at a boundary.
    EXPECT_EQ(std::signbit(v.east), c.eastNegative) << c.angle;
    EXPECT_EQ(std::signbit(v.north), c.northNegative) << c.angle;
    EXPECT_NEAR(v.east, c.east, 1e-4f) << c.angle;
    EXPECT_NEAR(v.north, c.north, 1e-4f) << c.angle;
  }
}

TEST(WindsTest, GroundVectorWindTriangle) {
  WindsAloft w;
  w.windDir[0] = 123;  // band 0 is calm whatever its direction
  w.windDir[1] = 360;
  w.windSpeed[1] = 50;
  w.windDir[2] = 200;
  w.windSpeed[2] = 50;
  // In the worked example, heading 90 at 100 is east 100, north 0. Wind from 360 at 50 blows south
  // and adds north -50, giving track 116.565 at 111.803. A pitch of 10 degrees either way leaves
  // 200 * cos(10) = 196.962 horizontally.
  struct Case {
    const char* what;
    float heading, airspeed, pitch, altitude, track, speed;
  } cases[] = {
      {"worked example, wind from 360", 90, 100, 0, 4000, 116.565f, 111.803f},
      {"wind from 200 blows toward 20", 20, 100, 0, 8000, 20, 150},
      {"calm at 3999 ft: air vector", 45, 200, 0, 3999, 45, 200},
      {"pitch -10 horizontal speed", 45, 200, -10, 0, 45, 196.962f},
      {"pitch +10 horizontal speed", 45, 200, 10, 0, 45, 196.962f},
      {"calm heading 0 gives about 0, not 360", 0, 380, 0, 1900, 0, 380},
      {"no airspeed, calm", 75, 0, 0, 0, 180, 0},
  };
  for (const Case& c : cases) {
    const Polar p = groundVector(w, c.heading, c.airspeed, c.pitch, c.altitude);
    EXPECT_NEAR(p.angle, c.track, 0.001f) << c.what;
    EXPECT_NEAR(p.magnitude, c.speed, 0.001f) << c.what;
  }
}

TEST(WindsTest, GroundVectorStoresTrackAndSpeed) {
  WindsAloft winds;
  winds.windDir[1] = 360;
  winds.windSpeed[1] = 50;
  FlightState fs;
  // The overload taking a flight state must store the same result as the worked example above.
  groundVector(fs, winds, 90, 100, 0, 4000);
  EXPECT_NEAR(fs.groundTrack, 116.565f, 0.001f);
  EXPECT_NEAR(fs.groundSpeed, 111.803f, 0.001f);
}

}  // namespace
}  // namespace flightsim
