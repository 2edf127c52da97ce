/*
 * Checks one pass of vorReceiver: finding the station by frequency, setting flag, distance and
 * needle, lighting the marker lamp in the approach gate, and switching to approach mode when the
 * aircraft is lined up. The main test places the aircraft by radial and distance, presets the
 * fields a pass may change, runs it once and compares them. The placement goes through rhumbStep
 * and courseAndDistance, so errors there show up here as failed placements. The later tests cover
 * the gate data loaded, the lamp on each kind of pass, and extreme input.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "flight/NavDatabase.h"
#include "flight/Rhumb.h"
#include "flight/VorReceiver.h"

namespace flightsim {
namespace {

constexpr int greenwich = 3;  // test station at 0 N 0 W, where distances come out exact

struct VorReceiverTest : ::testing::Test {
  FlightState fs;
  Tables tables;

  void SetUp() override {
    fillNavStations(tables);
    // Must follow fillNavStations, which would overwrite the row. The gate radial is 270, due west
    // along the equator.
    tables.navStations[greenwich] = {117.7f, 270, 90, 0, 0};
  }

  // Puts the aircraft dist nm out on the given radial of a station's row, as
  // the receiver measures them (a rhumb-line run corrected a few times,
  // since mid-latitude and Mercator sailing differ slightly).
  void place(int row, float radial, float dist) {
    const NavStation& s = tables.navStations[row];
    float course = radial;
    float run = dist;
    // Each turn flies the run, measures where it ended and adds the error to course and run: if
    // 100 was wanted and 100.02 is seen, the next course is 0.02 lower. Six turns are the limit,
    // and the last position stands even if it is not exact; the caller checks it against a
    // tolerance.
    for (int i = 0; i < 6; ++i) {
      const Position p = rhumbStep(s.navLat, s.navLong, course, run);
      fs.latitude = p.lat;
      fs.longitude = p.lon;
      const CourseDistance cd = seen(row);
      // At distance 0 no radial exists to correct towards, so the first position is final.
      if (dist == 0 || (cd.course == radial && cd.distance == dist)) return;
      course = course + (radial - cd.course);
      run = run + (dist - cd.distance);
    }
  }

  // What the receiver sees: the radial (folded below 360) and the distance.
  CourseDistance seen(int row) {
    const NavStation& s = tables.navStations[row];
    CourseDistance cd = courseAndDistance(s.navLat, s.navLong, fs.latitude, fs.longitude);
    // Due north is measured as 360, but the cases and the receiver's selected radial use 0.
    if (cd.course >= 360) cd.course -= 360;
    return cd;
  }
};

TEST_F(VorReceiverTest, ReceptionNeedleGateAndCapture) {
  struct Case {
    const char* what;
    float freq;
    // Row 0 is the 115.9 MHz station, with gate radial 238 and final course 28. The
    // unknown-frequency cases are placed from it too, since they need some position.
    int row = 0;  // the station the aircraft is placed from
    // tol applies to miles and degrees alike. The gate's distance limits use 0, because a case at
    // exactly 10 or 12 miles would otherwise land on either side.
    float radial = 0, dist = 0, tol = 0.005f;
    // Heading 100 is far from the final courses used in the table, so a case captures only if it
    // sets its own heading.
    float altitude = 3000, heading = 100, rudder = 0;
    float deviation = 0;  // selected radial = the aircraft's radial - deviation
    float held = 0, autoRadial = 0;
    const char* flag = "FROM";
    // Results of a plain received pass outside the gate: needle centred at 40, lamp dark, gate not
    // held, no approach mode. Each whole degree of deviation moves the needle one column, the
    // fraction is dropped and 6 is the stop: 5.9 gives 35 and 6 gives 34. With TO the direction is
    // reversed: -176.3 is 3.7 from the reciprocal, giving 43.
    float needle = 40, lamp = 0, heldAfter = 0, approach = 0;
    float radialAfter = NAN;  // checked when not NAN
  } cases[] = {
      // clang-format off
      {.what = "untuned", .freq = 0, .autoRadial = 1, .flag = "OUT ", .needle = 41, .lamp = 1},
      {.what = "unknown", .freq = 115.8f, .flag = "OUT ", .needle = 41, .lamp = 1},
      {.what = "one ulp off", .freq = std::nextafter(115.9f, 0.0f), .flag = "OUT ", .needle = 41,
       .lamp = 1},
      {.what = "115.9 from a double", .freq = static_cast<float>(115.9), .dist = 82},
      {.what = "beyond 300 nm", .freq = 115.9f, .dist = 301, .autoRadial = 1, .flag = "OUT ",
       .needle = 41, .lamp = 1},
      {.what = "within 300 nm", .freq = 115.9f, .dist = 299},
      {.what = "over the station", .freq = 115.9f, .autoRadial = 1, .radialAfter = 270},
      {.what = "over the station, |d| 90 is FROM", .freq = 115.9f, .deviation = 90, .needle = 34},
      {.what = "due north", .freq = 115.9f, .dist = 20, .autoRadial = 1, .radialAfter = 0},
      {.what = "reciprocal selected", .freq = 115.9f, .dist = 50, .deviation = 180, .flag = " TO "},
      {.what = "FROM +3.7", .freq = 115.9f, .radial = 100, .dist = 11, .deviation = 3.7f,
       .needle = 37},
      {.what = "FROM -3.7", .freq = 115.9f, .radial = 100, .dist = 11, .deviation = -3.7f,
       .needle = 43},
      {.what = "TO +3.7", .freq = 115.9f, .radial = 100, .dist = 11, .deviation = -176.3f,
       .flag = " TO ", .needle = 43},
      {.what = "TO -3.7", .freq = 115.9f, .radial = 100, .dist = 11, .deviation = 176.3f,
       .flag = " TO ", .needle = 37},
      {.what = "5.9 is five columns", .freq = 115.9f, .radial = 100, .dist = 11, .deviation = 5.9f,
       .needle = 35},
      {.what = "6 pins left", .freq = 115.9f, .radial = 100, .dist = 11, .deviation = 6,
       .needle = 34},
      {.what = "-6 pins right", .freq = 115.9f, .radial = 100, .dist = 11, .deviation = -6,
       .needle = 46},
      // Gate limits, on the test station's gate radial 270.
      {.what = "10.0 nm is in", .freq = 117.7f, .row = greenwich, .radial = 270, .dist = 10,
       .tol = 0, .lamp = 1, .heldAfter = 1},
      {.what = "12.0 nm is in", .freq = 117.7f, .row = greenwich, .radial = 270, .dist = 12,
       .tol = 0, .lamp = 1, .heldAfter = 1},
      {.what = "9.99 nm is out", .freq = 117.7f, .row = greenwich, .radial = 270, .dist = 9.99f,
       .held = 1},
      {.what = "12.01 nm is out", .freq = 117.7f, .row = greenwich, .radial = 270,
       .dist = 12.01f, .held = 1},
      {.what = "4000 ft is in", .freq = 117.7f, .row = greenwich, .radial = 270, .dist = 11,
       .altitude = 4000, .lamp = 1, .heldAfter = 1},
      {.what = "4000.1 ft is out", .freq = 117.7f, .row = greenwich, .radial = 270, .dist = 11,
       .altitude = 4000.1f, .held = 1},
      // Gate radial 238: +-2.5 to enter, +-9 once held.
      {.what = "235.6 enters", .freq = 115.9f, .radial = 235.6f, .dist = 11, .lamp = 1,
       .heldAfter = 1},
      {.what = "240.4 enters", .freq = 115.9f, .radial = 240.4f, .dist = 11, .lamp = 1,
       .heldAfter = 1},
      {.what = "235.4 misses", .freq = 115.9f, .radial = 235.4f, .dist = 11},
      {.what = "240.6 misses", .freq = 115.9f, .radial = 240.6f, .dist = 11},
      {.what = "229.1 held", .freq = 115.9f, .radial = 229.1f, .dist = 11, .held = 1, .lamp = 1,
       .heldAfter = 1},
      {.what = "246.9 held", .freq = 115.9f, .radial = 246.9f, .dist = 11, .held = 1, .lamp = 1,
       .heldAfter = 1},
      {.what = "228.9 lost", .freq = 115.9f, .radial = 228.9f, .dist = 11, .held = 1},
      {.what = "247.1 lost", .freq = 115.9f, .radial = 247.1f, .dist = 11, .held = 1},
      // Capture on final course 28.
      {.what = "heading 27 captures", .freq = 115.9f, .radial = 238, .dist = 11, .heading = 27,
       .held = 1,
       .flag = "OUT ", .lamp = 1, .approach = 1},
      {.what = "heading 29 captures", .freq = 115.9f, .radial = 238, .dist = 11, .heading = 29,
       .flag = "OUT ", .lamp = 1, .approach = 1},
      {.what = "heading 26.9 does not", .freq = 115.9f, .radial = 238, .dist = 11, .heading = 26.9f,
       .lamp = 1, .heldAfter = 1},
      {.what = "heading 29.1 does not", .freq = 115.9f, .radial = 238, .dist = 11, .heading = 29.1f,
       .lamp = 1, .heldAfter = 1},
      {.what = "rudder off centre does not", .freq = 115.9f, .radial = 238, .dist = 11,
       .heading = 28,
       .rudder = 1, .lamp = 1, .heldAfter = 1},
      // A station without an approach: gate on radials 0 to 2.5, final course 0.
      {.what = "no approach: radial 2.4 lights", .freq = 113.8f, .row = 1, .radial = 2.4f,
       .dist = 11,
       .lamp = 1, .heldAfter = 1},
      {.what = "no approach: no wrap through north", .freq = 113.8f, .row = 1, .radial = 357.6f,
       .dist = 11},
      {.what = "no approach: heading 1 captures", .freq = 113.8f, .row = 1, .dist = 11,
       .heading = 1,
       .flag = "OUT ", .lamp = 1, .approach = 1},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Before place, which writes the position into fs.
    fs = FlightState{};
    place(c.row, c.radial, c.dist);
    const CourseDistance at = seen(c.row);
    // The case at 301 miles is not checked for exact placement; it needs only to be out of range.
    if (c.dist <= 300) {
      // The placement is where the case means it to be.
      ASSERT_NEAR(at.distance, c.dist, c.tol);
      if (c.dist > 0) {
        ASSERT_NEAR(at.course, c.radial, c.tol);
      }
    }
    fs.vorFreq = c.freq;
    // Built from the measured radial instead of the wanted one, so a small placement error does
    // not reach the deviation.
    fs.vorRadial = at.course - c.deviation;
    fs.altitude = c.altitude;
    fs.heading = c.heading;
    fs.rudder = c.rudder;
    fs.flag(Flag::gateHeld) = c.held;
    fs.flag(Flag::autoRadial) = c.autoRadial;
    // One column off centre and lamp lit: a pass without reception must leave both as they are,
    // which is why those cases expect 41 and 1. A received pass with no deviation moves the needle
    // to 40.
    fs.vorNeedleCol = 41;
    fs.markerLamp = 1;
    const float selected = fs.vorRadial;

    const bool received = vorReceiver(fs, tables);

    // Received, its lamp shown, unless the flag is out; the capture pass too.
    EXPECT_EQ(received, std::string(c.flag) != "OUT " || c.approach == 1);
    EXPECT_EQ(fs.vorFlag, c.flag);
    // A capture also puts the flag out and the distance to 999.9, although the station was
    // received.
    EXPECT_EQ(fs.dmeDist, std::string(c.flag) == "OUT " ? 999.9f : at.distance);
    EXPECT_EQ(fs.vorNeedleCol, c.needle);
    EXPECT_EQ(fs.markerLamp, c.lamp);
    // Outside the gate a held gate is dropped, and a capture releases it as well; otherwise being
    // in the gate holds it and widens the radial limits for the next pass.
    EXPECT_EQ(fs.flag(Flag::gateHeld), c.heldAfter);
    EXPECT_EQ(fs.flag(Flag::approachMode), c.approach);
    // The request is used up by one pass, even when no station was found and the selected radial
    // stays as it was.
    EXPECT_EQ(fs.flag(Flag::autoRadial), 0);
    if (std::isnan(c.radialAfter)) {
      // Exact comparison: without a request, or without reception, the pass must not touch the
      // selected radial.
      EXPECT_EQ(fs.vorRadial, selected);
    } else {
      EXPECT_NEAR(fs.vorRadial, c.radialAfter, 1e-3f);
    }
  }
}

TEST_F(VorReceiverTest, GateAndFinalCourseComeFromTheStationFound) {
  fs.vorFreq = 112.8f;
  // Thirty miles is well outside the 10 to 12 mile gate, so the gate data must be loaded on
  // reception alone.
  place(15, 0, 30);
  vorReceiver(fs, tables);
  EXPECT_EQ(fs.gateRadial, 341);
  EXPECT_EQ(fs.finalCourse, 75);
}

TEST_F(VorReceiverTest, EveryReceivedPassSetsTheLampForThePassToShow) {
  struct Case {
    const char* what;
    float freq, radial;
    bool received;
    float lamp;
  } cases[] = {
      {"in the gate", 115.9f, 238, true, 1},
      {"beside the gate", 115.9f, 200, true, 0},
      {"no such station", 115.8f, 238, false, 1},
  };
  fillNavStations(tables);
  for (const Case& c : cases) {
    fs = FlightState{};
    const NavStation& st = tables.navStations[0];
    // No correction as in place: radial 238 at 11 miles is the middle of the gate, so the small
    // sailing error does not matter.
    const Position p = rhumbStep(st.navLat, st.navLong, c.radial, 11);
    fs.latitude = p.lat;
    fs.longitude = p.lon;
    fs.altitude = 3000;
    fs.heading = 100;
    fs.vorFreq = c.freq;
    // Lit beforehand, so the case beside the gate proves that the lamp is switched off and the
    // unknown station that it is left alone.
    fs.markerLamp = 1;
    EXPECT_EQ(vorReceiver(fs, tables), c.received) << c.what;
    EXPECT_EQ(fs.markerLamp, c.lamp) << c.what;
  }
}

// Whatever radial or frequency is typed and wherever the aircraft is, every
// field stays finite and the needle stays on its strip.
TEST_F(VorReceiverTest, ArbitraryInputsKeepEveryFieldFinite) {
  // 8 radials, 5 frequencies and 7 positions make 280 passes, each from a fresh FlightState.
  const float radials[] = {0, -1, -720, 12345.6f, 1e30f, -1e30f, FLT_MAX, -FLT_MAX};
  const float freqs[] = {115.9f, -115.9f, 1e30f, -FLT_MAX, 117.7f};
  const Position places[] = {{40.633f, 73.773f}, {40.54f, 73.93f}, {95, 75},      {-40, 73},
                             {40, -10},          {90, 73.773f},    {1e30f, 1e30f}};
  for (float radial : radials) {
    for (float freq : freqs) {
      for (Position p : places) {
        fs = FlightState{};
        fs.latitude = p.lat;
        fs.longitude = p.lon;
        fs.altitude = 3000;
        fs.vorFreq = freq;
        fs.vorRadial = radial;
        // Asked for with radial 0 only, so the other radials go through the deviation arithmetic
        // as typed.
        fs.flag(Flag::autoRadial) = radial == 0 ? 1.0f : 0.0f;
        vorReceiver(fs, tables);
        SCOPED_TRACE(std::to_string(radial) + " " + std::to_string(freq) + " " +
                     std::to_string(p.lat) + " " + std::to_string(p.lon));
        for (float v : {fs.vorRadial, fs.dmeDist, fs.vorNeedleCol, fs.markerLamp, fs.gateRadial,
                        fs.finalCourse}) {
          ASSERT_TRUE(std::isfinite(v));
        }
        // With the flag out the pass may not have moved the needle, and the fresh state's column
        // need not lie on the strip.
        if (fs.vorFlag != "OUT ") {
          ASSERT_GE(fs.vorNeedleCol, 34);
          ASSERT_LE(fs.vorNeedleCol, 46);
        }
      }
    }
  }
}

}  // namespace
}  // namespace flightsim
