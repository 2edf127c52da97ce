#include <gtest/gtest.h>

#include <cmath>

#include "debrief/ChartGeometry.h"
#include "debrief/LandingPosition.h"
#include "debrief/MercatorChart.h"
#include "debrief/NumberText.h"
#include "debrief/PlotAxes.h"

namespace flightsim {
namespace {

double angleDiff(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// The runway frame on the chart: the approach starts at the capture point,
// the glide-path origin lies 36,481 feet on along the final course, and
// right of the centre line is right of that course.
TEST(ChartGeometry, TheApproachFrameStartsAtTheCapture) {
  const float capture[][2] = {{40.46f, 73.95f}, {46.4f, 84.0f}, {39.7f, 75.5f}};
  for (const auto& c : capture) {
    for (const float course : {0.0f, 28.0f, 75.0f, 164.0f, 217.0f, 342.0f}) {
      SCOPED_TRACE("course " + std::to_string(course));
      const debrief::FeetFrame frame = debrief::approachFrame(c[0], c[1], course);
      const Position start = debrief::approachPosition(frame, 36481, 0);
      EXPECT_NEAR(start.lat, c[0], 2e-5);
      EXPECT_NEAR(start.lon, c[1], 2e-5);
      const Position origin = debrief::approachPosition(frame, 0, 0);
      const CourseDistance toOrigin = courseAndDistance(c[0], c[1], origin.lat, origin.lon);
      EXPECT_NEAR(angleDiff(toOrigin.course, course), 0, 0.3);
      EXPECT_NEAR(toOrigin.distance, 36481 / 6084.0, 0.03);
      // A mile right of the origin, and a mile beyond it.
      const Position right = debrief::approachPosition(frame, 0, 6084);
      const CourseDistance r = courseAndDistance(origin.lat, origin.lon, right.lat, right.lon);
      EXPECT_NEAR(angleDiff(r.course, course + 90), 0, 0.5);
      EXPECT_NEAR(r.distance, 1, 0.01);
      const Position beyond = debrief::approachPosition(frame, -6084, 0);
      const CourseDistance b = courseAndDistance(origin.lat, origin.lon, beyond.lat, beyond.lon);
      EXPECT_NEAR(angleDiff(b.course, course), 0, 0.5);
    }
  }
}

TEST(ChartGeometry, TheDepartureRunwayEndsAtTheStartOfTheFlight) {
  const debrief::FeetFrame frame = debrief::departureFrame();
  const Position farEnd = debrief::departurePosition(frame, 10500, 0);
  EXPECT_NEAR(farEnd.lat, 39.8667f, 1e-5);
  EXPECT_NEAR(farEnd.lon, 75.25f, 1e-5);
  const Position rollStart = debrief::departurePosition(frame, 0, 0);
  const CourseDistance cd = courseAndDistance(rollStart.lat, rollStart.lon, farEnd.lat, farEnd.lon);
  EXPECT_NEAR(angleDiff(cd.course, 75), 0, 0.5);
  // 100 feet right of the centre line at the far end lies south of it.
  const Position right = debrief::departurePosition(frame, 10500, 100);
  EXPECT_LT(right.lat, farEnd.lat);
}

// One scale both ways: a mile north and a mile east are as long on the chart.
TEST(MercatorChart, IsConformalAndFitsItsBox) {
  debrief::ChartBounds b;
  b.add({38.35f, 88.318f});
  b.add({46.412f, 70.027f});
  const debrief::Box box{40, 200, 1120, 600};
  const debrief::MercatorChart chart(box, b, 0.04);
  for (const float lat : {39.0f, 42.0f, 46.0f}) {
    const debrief::Pixel p = chart.at(lat, 80);
    const Position n = rhumbStep(lat, 80, 0, 10);
    const Position e = rhumbStep(lat, 80, 90, 10);
    const debrief::Pixel pn = chart.at(n);
    const debrief::Pixel pe = chart.at(e);
    const double north = p.y - pn.y;
    const double east = pe.x - p.x;
    EXPECT_GT(north, 0);
    EXPECT_NEAR(east / north, 1, 0.01) << lat;
  }
  for (const Position corner : {Position{38.35f, 88.318f}, Position{46.412f, 70.027f}})
    EXPECT_TRUE(chart.contains(chart.at(corner)));
  EXPECT_NEAR(chart.pixelsPerMile() * 60, chart.at(41, 80).y - chart.at(42, 80).y, 1.5);
}

TEST(MercatorChart, LatitudeFromMeridionalParts) {
  for (const float lat : {0.5f, 20.0f, 39.8667f, 46.412f, 80.0f, 89.9f})
    EXPECT_NEAR(debrief::latitudeOfParts(meridionalParts(lat)), lat, 1e-4);
  EXPECT_EQ(debrief::latitudeOfParts(-100), 0);
  EXPECT_NEAR(debrief::latitudeOfParts(1e9f), 89.98333f, 1e-4);
}

TEST(PlotAxes, NiceRanges) {
  struct Case {
    double lo, hi;
    int count;
    double wantLo, wantHi, wantStep;
  };
  const Case cases[] = {
      {0, 1900, 4, 0, 2000, 500}, {0, 500, 4, 0, 600, 200}, {-500, 6704, 4, -2000, 8000, 2000},
      {-1.73, 5.87, 8, -2, 6, 1}, {5, 5, 4, 4, 6, 0.5},
  };
  for (const Case& c : cases) {
    const debrief::TickRange r = debrief::niceRange(c.lo, c.hi, c.count);
    EXPECT_DOUBLE_EQ(r.lo, c.wantLo) << c.lo << " " << c.hi;
    EXPECT_DOUBLE_EQ(r.hi, c.wantHi) << c.lo << " " << c.hi;
    EXPECT_DOUBLE_EQ(r.step, c.wantStep) << c.lo << " " << c.hi;
  }
  EXPECT_EQ(debrief::niceRange(NAN, 1, 4).step, 1);
}

TEST(PlotAxes, ClockTicksInWholeSteps) {
  const debrief::ClockSegment flight{28920, 31000, 0, 1000};
  const std::vector<double> ticks = flight.ticks(90);
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(ticks.front(), 29100);  // 08:05:00, the first whole five minutes
  for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_EQ(ticks[i] - ticks[i - 1], 300);
  EXPECT_LE(ticks.back(), 31000);
  EXPECT_NEAR(flight.x(29960), 500, 1e-9);
  // A run of years still gets a handful of ticks.
  const debrief::ClockSegment forever{28920, 1e9, 0, 1000};
  EXPECT_LE(forever.ticks(90).size(), 12u);
  EXPECT_EQ(debrief::ClockSegment({28920, 28920, 5, 5}).ticks(90).size(), 1u);
}

// The map from the distance along the final to the profiles' clock axis: a
// straight line between the points passed, nothing beyond them, and no fold
// where the flight stopped or stepped back.
TEST(PlotAxes, AlongMapFollowsTheFinalOnce) {
  debrief::AlongMap map;
  EXPECT_FALSE(map.x(20000).has_value());
  map.add(30000, 100);
  EXPECT_TRUE(map.empty());
  EXPECT_FALSE(map.x(30000).has_value()) << "one point is no map";
  map.add(20000, 300);
  map.add(20000, 350);  // stopped: the first time there stands
  map.add(25000, 400);  // a step back: not over the map again
  map.add(NAN, 420);
  map.add(10000, NAN);
  map.add(0, 500);
  struct Case {
    double along;
    double want;  // NAN: no place
  };
  const Case cases[] = {
      {30000, 100}, {25000, 200}, {20000, 300}, {10000, 400},
      {0, 500},     {30001, NAN}, {-1, NAN},    {NAN, NAN},
  };
  for (const Case& c : cases) {
    const std::optional<double> x = map.x(c.along);
    EXPECT_EQ(x.has_value(), !std::isnan(c.want)) << c.along;
    if (x && !std::isnan(c.want)) {
      EXPECT_NEAR(*x, c.want, 1e-9) << c.along;
    }
  }
}

TEST(NumberText, RoundedAndClock) {
  struct Case {
    double v;
    int decimals;
    const char* text;
  };
  const Case cases[] = {{12.5, 2, "12.5"},   {3.0, 2, "3"},       {-0.001, 2, "0"},
                        {-0.25, 2, "-0.25"}, {1e6, 0, "1000000"}, {612.345, 1, "612.3"},
                        {NAN, 2, "0"}};
  for (const Case& c : cases) {
    std::string out;
    debrief::appendRounded(out, c.v, c.decimals);
    EXPECT_EQ(out, c.text) << c.v;
  }
  EXPECT_EQ(debrief::clockText(28920), "08:02:00");
  EXPECT_EQ(debrief::clockText(28741.2f), "07:59:01");
  // The readout's own division: not 11:33:99.
  EXPECT_EQ(debrief::clockText(41639.996f), "11:33:59");
  EXPECT_EQ(debrief::clockText(360000), "100:00:00");
}

TEST(LandingPosition, InTheReportsWords) {
  struct Case {
    float along, cross;
    const char* alongText;
    const char* crossText;
    bool alongMarked, crossMarked;
  };
  const Case cases[] = {
      {0, 0, "0 FEET SHORT OF RUNWAY", "0 FEET TO RIGHT OF RUNWAY CENTER-LINE", false, false},
      {-1234.5f, -3.5f, "1235 FEET INSIDE OF RUNWAY", "4 FEET TO LEFT OF RUNWAY CENTER-LINE", false,
       false},
      {50, 100.5f, "50 FEET SHORT OF RUNWAY", "100 FEET TO RIGHT OF RUNWAY CENTER-LINE", true,
       true},
      {-10500, -100, "10500 FEET INSIDE OF RUNWAY", "100 FEET TO LEFT OF RUNWAY CENTER-LINE", false,
       false},
  };
  for (const Case& c : cases) {
    const debrief::ReportedPosition p = debrief::reportedPosition(c.along, c.cross);
    EXPECT_EQ(p.along, c.alongText);
    EXPECT_EQ(p.cross, c.crossText);
    EXPECT_EQ(p.alongMarked, c.alongMarked);
    EXPECT_EQ(p.crossMarked, c.crossMarked);
  }
}

}  // namespace
}  // namespace flightsim
