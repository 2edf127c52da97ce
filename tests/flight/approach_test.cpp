/*
 * Flies single approach passes against a fake console and checks both the flight state and the
 * screen cells that come out of it. A typical test places the aircraft by its distance along and
 * across the runway line, runs one pass, then reads back the needles, marker lamp, runway picture
 * or aircraft mark. The state moves first and the drawing is handed the result of that step, so
 * the two cannot be swapped. The reverse-thrust tests at the end call their law directly and look
 * at state alone.
 */
#include "flight/Approach.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "console/Screen.h"
#include "flight/ApproachView.h"
#include "flight/NavDatabase.h"
#include "sim/Sim.h"
#include "support/FakeConsole.h"

namespace flightsim {
namespace {

// Unsigned because both codes exceed 127: held in a signed char they would turn negative and never
// equal the code of a screen cell.
constexpr unsigned char crossGlyph = 197;
constexpr unsigned char verticalGlyph = 179;
constexpr double degPerRadD = 57.2958;

// Declaration order matters: sim is built from con and rnd, and fs is a reference into sim, so a
// test edits the very state that the pass works on.
struct Approach : ::testing::Test {
  testing::FakeConsole con;
  SeededRandom rnd{1};
  Sim sim{con, rnd};
  FlightState& fs = sim.fs;

  // Starts aligned with the final course. With airspeed 0 a pass leaves rwyAlong where it was put,
  // so a test can name the exact distance to be judged; tests that need motion set their own
  // speed. The runway table has to be filled before a pass comes within 12,000 ft, where the
  // picture is drawn.
  Approach() {
    fillRunwayPic(sim.tables);
    fs.flag(Flag::approachMode) = 1;
    fs.finalCourse = 28;
    fs.heading = 28;
    fs.airspeed = 0;
    fs.dt = 3;
    fs.altitude = 1800;
    fs.rwyAlong = 36481;
    fs.rwyCross = 0;
    fs.planeCol = 64;
  }

  // One approach pass as the flight loop runs it: the step, then its drawing.
  ApproachStep pass() {
    const ApproachStep step = approachStep(fs);
    drawApproach(sim, step);
    return step;
  }

  unsigned char at(int row, int col) const { return con.screen.cell(row, col).ch; }
  bool lampLit() const { return con.screen.reverseAt(18, 21); }
};

// The altitude that puts the aircraft offsetDeg above the glide path at
// `along` feet out.
float altitudeFor(float along, double offsetDeg) {
  // On the path at 20,000 ft out this gives 20000 * tan(2.82471 deg), about 987 ft.
  return static_cast<float>(along * std::tan((2.82471 + offsetDeg) / degPerRadD));
}

TEST_F(Approach, MarkerLampFollowsWindowsAndLocalizer) {
  struct Case {
    const char* name;
    float along;
    float airspeed;
    float cross;
    bool lit;
  };
  // The window is judged after the move. At 299 kt a pass covers 299 * 3 * 1.69 = 1,515.93 ft and
  // ends at 34,965.07, still inside; at 300 kt it covers 1,521 ft and ends on the edge, which
  // counts as outside. The two localizer rows bracket the limit between 2.4 and 2.6 degrees, one
  // on each side of the line.
  const Case cases[] = {
      {"first pass below 300 kt stays in the outer window", 36481, 299, 0, true},
      {"first pass at 300 kt lands on 34,960 ft, outside", 36481, 300, 0, false},
      {"inside the middle window", 4500, 0, 0, true},
      {"between the windows", 20000, 0, 0, false},
      {"just below the middle window", 2534, 0, 0, false},
      {"outer window but 2.6 degrees off the localizer", 36000, 0,
       static_cast<float>(36000 * std::tan(2.6 / degPerRadD)), false},
      {"outer window at 2.4 degrees off the localizer", 36000, 0,
       static_cast<float>(-36000 * std::tan(2.4 / degPerRadD)), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs.rwyAlong = c.along;
    fs.airspeed = c.airspeed;
    fs.rwyCross = c.cross;
    // The rows share one state, so a lamp left lit by the row before must not be able to satisfy
    // this one.
    fs.markerLamp = 0;
    pass();
    EXPECT_EQ(fs.markerLamp, c.lit ? 1 : 0);
    EXPECT_EQ(lampLit(), c.lit);
    // The lamp is a blank cell in reverse video, so its character is a space whether lit or not.
    // Reverse mode has to be off again afterwards, or later text would come out inverted.
    EXPECT_EQ(at(18, 21), ' ');
    EXPECT_FALSE(con.screen.reverseMode());
  }
}

TEST_F(Approach, ThreeHundredKnotsLandsExactlyOnTheWindowEdge) {
  fs.airspeed = 300;
  pass();
  // Compared exactly, since a result even slightly above 34,960 would still lie in the window and
  // light the lamp.
  EXPECT_EQ(fs.rwyAlong, 34960.0f);
}

TEST_F(Approach, HeadingRelativeToFinalCourseMovesTheFrame) {
  struct Case {
    const char* name;
    float finalCourse;
    float heading;
    float crossWind;
    float alongDelta;  // change of rwyAlong
    float crossDelta;  // change of rwyCross
  };
  const float step = 200 * 3 * 1.69f;  // 1014 ft
  // With the heading a degrees right of the course, the distance out changes by -step * cos a and
  // the cross distance by step * sin a. Across north, 20 - 350 = -330 has to act as 30 degrees
  // right: 878 ft closer and 507 ft to the right. Crosswind adds to the cross distance alone, 10
  // kt giving 50.7 ft.
  const Case cases[] = {
      {"on the final course", 28, 28, 0, -step, 0},
      {"90 degrees right", 28, 118, 0, 0, step},
      {"90 degrees left", 28, 298, 0, 0, -step},
      {"opposite to the final course", 28, 208, 0, step, 0},
      {"right across north", 350, 20, 0, -step * std::cos(30 / 57.2958f),
       step * std::sin(30 / 57.2958f)},
      {"left across north", 10, 340, 0, -step * std::cos(30 / 57.2958f),
       -step * std::sin(30 / 57.2958f)},
      {"crosswind from the left drifts right", 28, 28, 10, -step, 10 * 3 * 1.69f},
      {"crosswind from the right drifts left", 28, 28, -7, -step, -7 * 3 * 1.69f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs.finalCourse = c.finalCourse;
    fs.heading = c.heading;
    fs.crossWind = c.crossWind;
    fs.airspeed = 200;
    fs.rwyAlong = 30000;
    fs.rwyCross = 0;
    pass();
    EXPECT_NEAR(fs.rwyAlong - 30000, c.alongDelta, 0.05);
    EXPECT_NEAR(fs.rwyCross, c.crossDelta, 0.05);
  }
}

TEST_F(Approach, OnTheGroundHoldsCourseAndStopsTheDrift) {
  fs.flag(Flag::onGround) = 1;
  fs.heading = 40;
  fs.rudder = -3;
  fs.crossWind = 12;
  fs.airspeed = 100;
  fs.rwyAlong = 0;
  fs.rwyCross = 30;
  fs.altitude = 0;
  pass();
  // The heading of 40 is replaced by the final course, and the 12 kt crosswind adds nothing to the
  // cross distance. The roll itself goes on: 100 * 3 * 1.69 = 507 ft, which takes rwyAlong below
  // zero past the origin.
  EXPECT_EQ(fs.heading, 28);
  EXPECT_EQ(fs.rudder, 0);
  EXPECT_EQ(fs.rwyCross, 30);
  EXPECT_FLOAT_EQ(fs.rwyAlong, -507);
}

TEST_F(Approach, GlideSlopeNeedleRows) {
  struct Case {
    const char* name;
    double offsetDeg;
    float needle;
  };
  // Exactly on the path is a needle boundary; these points lie well inside
  // their quarter-degree bands.
  const Case cases[] = {
      {"on the path", 0.005, 0}, {"0.01 below", -0.01, -1}, {"0.2 above", 0.2, 0},
      {"0.26 above", 0.26, 1},   {"0.6 above", 0.6, 2},     {"far above", 2.0, 3},
      {"far below", -2.0, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs.rwyAlong = 20000;
    fs.altitude = altitudeFor(20000, c.offsetDeg);
    pass();
    EXPECT_EQ(fs.gsNeedle, c.needle);
    // The needle counts quarter degrees rounded down, so 0.26 gives 1 but -0.01 already gives -1,
    // with limits at 3 either way. Rows grow downwards: an aircraft above the path sees the bar
    // below the centre row 18.
    const int row = 18 + static_cast<int>(c.needle);
    EXPECT_EQ(at(row, 1), crossGlyph);
    EXPECT_EQ(at(row, 15), crossGlyph);
  }
}

TEST_F(Approach, BeyondTheOriginTheGlideSlopeIsFarBelow) {
  fs.rwyAlong = -100;
  fs.altitude = 10;
  pass();
  // Past the origin the needle sits at its lower limit although the aircraft is still 10 ft up.
  EXPECT_EQ(fs.gsNeedle, -3);
}

TEST_F(Approach, LocalizerNeedleSideAndClamp) {
  struct Case {
    const char* name;
    float cross;
    float needle;
  };
  const auto crossAt = [](double deg) {
    return static_cast<float>(10000 * std::tan(deg / degPerRadD));
  };
  // The needle points towards the line, so its sign is opposite to the aircraft's side. 1.1
  // degrees holds four whole quarter degrees; 5 degrees would be 20 of them and is held at 7,
  // which keeps the bar within columns 1 to 15.
  const Case cases[] = {
      {"right of the line points left", crossAt(1.1), -4},
      {"left of the line points right", -crossAt(1.1), 4},
      {"far right clamps at 7", crossAt(5), -7},
      {"far left clamps at 7", -crossAt(5), 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs.rwyAlong = 10000;
    fs.rwyCross = c.cross;
    pass();
    EXPECT_EQ(fs.locNeedle, c.needle);
    EXPECT_EQ(at(15, 8 + static_cast<int>(c.needle)), crossGlyph);
  }
}

TEST_F(Approach, ZeroCrossCountsAsRight) {
  fs.rwyAlong = 10000;
  fs.rwyCross = 0;
  pass();
  EXPECT_EQ(fs.locNeedle, 0);
  // EXPECT_EQ takes -0 and 0 as equal, so only the sign bit shows that zero went by the right-hand
  // rule, whose needle values are negative.
  EXPECT_TRUE(std::signbit(fs.locNeedle));
  EXPECT_EQ(at(15, 8), crossGlyph);
}

TEST_F(Approach, RightOverTheOriginTheAnglesStayFinite) {
  struct Case {
    const char* name;
    float altitude;
    float cross;
    float gsNeedle;
    float locNeedle;
  };
  // At zero distance a plain division by rwyAlong would give infinity, or NaN for 0 / 0 in the
  // second row. Instead the needles go to the limit on the side given by the sign of height or
  // cross; zero height counts as below, zero cross as centred.
  const Case cases[] = {
      {"above the origin", 50, 0, 3, 0},
      {"on the ground at the origin", 0, 0, -3, 0},
      {"beside the origin", 50, 20, 3, -7},
      {"below and left of the origin", -5, -20, -3, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs.rwyAlong = 0;
    fs.altitude = c.altitude;
    fs.rwyCross = c.cross;
    pass();
    EXPECT_EQ(fs.rwyAlong, 0);
    EXPECT_EQ(fs.gsNeedle, c.gsNeedle);
    EXPECT_EQ(fs.locNeedle, c.locNeedle);
    EXPECT_EQ(fs.markerLamp, 0);
    const IlsAngles a = ilsAngles(c.altitude, 0, c.cross);
    EXPECT_TRUE(std::isfinite(a.glideSlope));
    EXPECT_TRUE(std::isfinite(a.localizer));
  }
}

TEST_F(Approach, NeedlesMoveUntilAPassBeginsOverTheThreshold) {
  const std::pair<float, bool> cases[] = {
      {36481, true}, {750.5f, true}, {750, false}, {-100, false}};
  for (const auto& [along, moves] : cases) {
    fs.rwyAlong = along;
    EXPECT_EQ(approachStep(fs).needlesMove, moves) << along;
  }
}

TEST_F(Approach, CrossPointerSeesThePreviousDistance) {
  fs.rwyAlong = 751;
  fs.airspeed = 100;  // 507 ft this pass
  fs.altitude = 500;
  EXPECT_TRUE(pass().needlesMove);
  // 751 - 507 = 244 ft: the pass ends inside 750 ft but began outside, so the needles still move.
  // The next pass begins at 244 ft, so gsNeedle is worked out anew while the drawn bar stays.
  EXPECT_LT(fs.rwyAlong, 750);
  EXPECT_EQ(fs.gsNeedlePrev, 3);  // drawn from the position of the last pass
  EXPECT_EQ(at(21, 1), crossGlyph);

  fs.altitude = 0;
  EXPECT_FALSE(pass().needlesMove);
  EXPECT_EQ(fs.gsNeedle, -3);
  EXPECT_EQ(fs.gsNeedlePrev, 3);  // no longer redrawn
  EXPECT_EQ(at(21, 1), crossGlyph);
  EXPECT_NE(at(15, 1), crossGlyph);
}

TEST_F(Approach, RunwayPictureAppearsOnceInside12000Feet) {
  fs.rwyAlong = 12001;
  pass();
  EXPECT_EQ(fs.runwayInSight, 0);
  EXPECT_EQ(con.screen.text(13), "");
  EXPECT_EQ(at(17, 64), ' ');

  fs.rwyAlong = 12000;
  pass();
  // Exactly 12,000 ft counts as inside. From here on runwayInSight keeps the picture from being
  // drawn again.
  EXPECT_EQ(fs.runwayInSight, 1);
  EXPECT_EQ(con.screen.text(13, 49, 31), std::string(31, '_'));
  EXPECT_EQ(con.screen.text(14, 49, 31), std::string(13, ' ') + ".   ." + std::string(13, ' '));
  EXPECT_EQ(con.screen.text(15, 49, 31), std::string(11, ' ') + ".       ." + std::string(11, ' '));
  EXPECT_EQ(con.screen.text(16, 49, 31),
            std::string(9, ' ') + std::string(13, '_') + std::string(9, ' '));
  EXPECT_EQ(at(17, 64), verticalGlyph);
  EXPECT_FALSE(con.screen.reverseAt(13, 60));

  // Drawn once only: a cell written over it stays.
  writeLineAt(con, 13, 50, "X");
  pass();
  EXPECT_EQ(at(13, 50), 'X');
}

TEST_F(Approach, AircraftMarkColumns) {
  struct Case {
    float cross;
    int col;
  };
  // Offsets from the centre column 64 round down, not towards zero: 100 ft gives 5 columns right,
  // -100 ft gives 6 left, and -0.5 ft already moves the mark to 63. The ends, 49 and 79, are the
  // columns the runway picture spans.
  const Case cases[] = {{0, 64},    {100, 69},  {-100, 58}, {250, 78},   {251, 79},
                        {5000, 79}, {-250, 49}, {-251, 49}, {-5000, 49}, {-0.5f, 63}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cross);
    fs.runwayInSight = 1;
    fs.rwyAlong = 5000;
    fs.rwyCross = c.cross;
    fs.planeCol = 70;
    // With the row full of x, a blank at column 70 proves that the old mark was erased and not
    // merely that nothing was there.
    writeLineAt(con, 17, 49, std::string(31, 'x'));
    pass();
    EXPECT_EQ(fs.planeCol, c.col);
    EXPECT_EQ(aircraftMarkColumn(c.cross), c.col);
    EXPECT_EQ(at(17, c.col), verticalGlyph);
    if (c.col != 70) {
      EXPECT_EQ(at(17, 70), ' ');  // the old mark is erased
    }
  }
}

TEST_F(Approach, ReverseThrustFrom140KnotsStopsOnThe25thPass) {
  fs.airspeed = 140;
  reverseThrust(fs);
  // 140 / 0.590514 = 237.0816 ft/s, and a 3 s pass takes off 3 * 3.23636 = 9.70908. That goes in
  // 24.4 times, so 24 passes leave about 2.4 kt, less than the 5.73 kt of one step, and the 25th
  // stops at zero instead of going negative.
  EXPECT_NEAR(fs.reverseSpeedFps, 237.0816f - 9.70908f, 1e-3);
  EXPECT_EQ(fs.flag(Flag::reverseLatched), 1);
  for (int pass = 2; pass <= 24; ++pass) reverseThrust(fs);
  EXPECT_GT(fs.airspeed, 0);
  EXPECT_LT(fs.airspeed, 5.73f);
  reverseThrust(fs);
  EXPECT_EQ(fs.airspeed, 0);
  EXPECT_EQ(fs.reverseSpeedFps, 0);
  reverseThrust(fs);
  EXPECT_EQ(fs.airspeed, 0);
}

TEST_F(Approach, ReverseLatchKeepsTheFirstSpeedAlsoFromTheAir) {
  fs.airspeed = 140;  // first use in flight
  reverseThrust(fs);
  const float stored = fs.reverseSpeedFps;
  fs.airspeed = 300;  // the thrust law ran meanwhile
  reverseThrust(fs);
  // Once latched, the speed is carried in reverseSpeedFps: the 300 kt is ignored and overwritten
  // with 217.66 * 0.590514, about 128.5 kt.
  EXPECT_FLOAT_EQ(fs.reverseSpeedFps, stored - 3 * 3.23636f);
  EXPECT_FLOAT_EQ(fs.airspeed, fs.reverseSpeedFps * 0.590514f);
}

}  // namespace
}  // namespace flightsim
