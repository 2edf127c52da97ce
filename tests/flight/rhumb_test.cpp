/*
 * Checks the rhumb-line routines: rhumbStep moves a position along a course, courseAndDistance
 * gives the course and distance from one position to another, and meridionalParts supplies the
 * stretched latitude scale of Mercator sailing. Longitude counts positive to the west, so flying
 * east lowers it. Distances are in nautical miles, 60 to a degree of latitude. Besides ordinary
 * legs, the tests pin the clamps near the equator and the poles and require finite results for
 * absurd input.
 */
#include "flight/Rhumb.h"

#include <gtest/gtest.h>

#include <cmath>

namespace flightsim {
namespace {

TEST(RhumbTest, RhumbStepCourses) {
  struct Case {
    const char* what;
    // Worked numbers: at 40 degrees, 60 miles east change the longitude by 1 / cos 40 = 1.3054
    // degrees. On 89.5 the northward part is 60 * cos 89.5 = 0.52 miles, or 0.00873 degrees.
    // Crossing the equator or Greenwich loses the sign: 0.5 - 2 = -1.5 comes back as 1.5.
    float lat, lon, course, distance, toLat, toLong;
  } cases[] = {
      {"60 s at 380 kt on 075", 39.8667f, 75.25f, 75, 6.3333f, 39.8940f, 75.1171f},
      {"due east keeps the latitude", 40, 75, 90, 60, 40, 73.6946f},
      {"due west", 40, 75, 270, 60, 40, 76.3054f},
      {"360 moves north like 0", 40, 75, 360, 60, 41, 75},
      {"0", 40, 75, 0, 60, 41, 75},
      {"due south", 40, 75, 180, 60, 39, 75},
      {"89.6 runs along the parallel", 40, 75, 89.6f, 60, 40, 73.6946f},
      {"90.4 runs along the parallel", 40, 75, 90.4f, 60, 40, 73.6946f},
      {"89.5 still moves north", 40, 75, 89.5f, 60, 40.00873f, 73.6946f},
      {"south past the equator folds back", 0.5f, 75, 180, 120, 1.5f, 75},
      {"east past Greenwich folds back", 0, 0.5f, 90, 120, 0, 1.5f},
  };
  for (const Case& c : cases) {
    const Position p = rhumbStep(c.lat, c.lon, c.course, c.distance);
    EXPECT_NEAR(p.lat, c.toLat, 1e-4f) << c.what;
    EXPECT_NEAR(p.lon, c.toLong, 1e-4f) << c.what;
  }
  // Within half a degree of east or west the latitude is not touched at all.
  EXPECT_EQ(rhumbStep(40, 75, 89.6f, 60).lat, 40.0f);
  EXPECT_EQ(rhumbStep(40, 75, 270.4f, 60).lat, 40.0f);
}

TEST(RhumbTest, MeridionalPartsAndItsClamps) {
  // A plain sphere would give about 2622.7 here, so a tolerance of 0.1 also rules out the
  // spherical formula.
  EXPECT_NEAR(meridionalParts(40), 2607.7f, 0.1f);
  // Latitudes are held between one minute from the equator and one minute from the pole, where the
  // series would otherwise run to infinity.
  EXPECT_EQ(meridionalParts(0), meridionalParts(0.01666667f));
  EXPECT_EQ(meridionalParts(90), meridionalParts(89.98333f));
  EXPECT_GT(meridionalParts(89.98333f), meridionalParts(89.9f));
  // South of the area the series mirrors the north and stays finite.
  EXPECT_NEAR(meridionalParts(-40), -meridionalParts(40), 0.01f);
  EXPECT_EQ(meridionalParts(-90), meridionalParts(-89.98333f));
  EXPECT_TRUE(std::isfinite(meridionalParts(-100)));
}

TEST(RhumbTest, CourseAndDistance) {
  struct Case {
    const char* what;
    // Courses run from A to B. Due north comes out as 360, not 0, and two identical positions give
    // 270 at distance 0; the receiver tests depend on both. One tolerance serves degrees and miles
    // alike.
    float latA, longA, latB, longB, course, distance, tolerance;
  } cases[] = {
      {"115.9 MHz station to the start", 40.633f, 73.773f, 39.8667f, 75.25f, 235.9f, 82.0f, 0.05f},
      {"identical positions", 40, 75, 40, 75, 270, 0, 1e-4f},
      {"due north on the meridian", 40, 75, 41, 75, 360, 60, 1e-3f},
      {"due south", 41, 75, 40, 75, 180, 60, 1e-3f},
      {"due east on the parallel", 40, 75, 40, 74, 90, 45.9627f, 1e-3f},
      {"due west on the parallel", 40, 75, 40, 76, 270, 45.9627f, 1e-3f},
      {"north-east", 40, 75, 41, 74, 37.357f, 75.484f, 0.01f},
      {"south-east", 41, 74, 40, 73, 142.643f, 75.484f, 0.01f},
  };
  for (const Case& c : cases) {
    const CourseDistance cd = courseAndDistance(c.latA, c.longA, c.latB, c.longB);
    EXPECT_NEAR(cd.course, c.course, c.tolerance) << c.what;
    EXPECT_NEAR(cd.distance, c.distance, c.tolerance) << c.what;
  }
}

// Beyond the system's area (at or past the pole, south, east, absurd
// distances) the routines still return finite numbers.
TEST(RhumbTest, OutsideTheAreaStaysFinite) {
  struct Case {
    float lat, lon, course, distance;
  } cases[] = {
      {90, 75, 45, 60},   {90, 75, 90, 60},     {89.99f, 75, 0, 6000}, {95, 75, 270, 60},
      {180, 75, 90, 60},  {-45, -10, 135, 600}, {40, 75, 45, 1e30f},   {40, 75, 90, 1e30f},
      {40, 75, -725, 60}, {40, 75, 1e30f, 60},
  };
  for (const Case& c : cases) {
    const Position p = rhumbStep(c.lat, c.lon, c.course, c.distance);
    EXPECT_TRUE(std::isfinite(p.lat) && std::isfinite(p.lon))
        << c.lat << " " << c.lon << " " << c.course << " " << c.distance;
    // Feeds the stepped position back in, so a result that is finite but far out of range is tried
    // as input too.
    const CourseDistance cd = courseAndDistance(40.633f, 73.773f, p.lat, p.lon);
    EXPECT_TRUE(std::isfinite(cd.course) && std::isfinite(cd.distance))
        << c.lat << " " << c.lon << " " << c.course << " " << c.distance;
    const CourseDistance back = courseAndDistance(c.lat, c.lon, -c.lat, -c.lon);
    EXPECT_TRUE(std::isfinite(back.course) && std::isfinite(back.distance))
        << c.lat << " " << c.lon;
  }
  // Every latitude near the pole, including the one whose cosine is closest
  // to 0 in single precision: one mile never moves the longitude wildly.
  for (float lat = 89.999f; lat < 90.001f; lat = std::nextafter(lat, 100.0f)) {
    // 45 changes the latitude as well, while 90 runs along the parallel, so both ways of finding
    // the longitude change are covered.
    for (float course : {45.0f, 90.0f}) {
      const Position p = rhumbStep(lat, 75, course, 1);
      ASSERT_TRUE(std::isfinite(p.lon)) << lat;
      ASSERT_LT(std::fabs(p.lon - 75), 60.0f) << lat << " " << course;
    }
  }
}

}  // namespace
}  // namespace flightsim
