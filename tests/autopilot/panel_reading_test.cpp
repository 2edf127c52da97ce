/*
 * The autopilot knows the flight only from the characters on the screen, and these tests check
 * that reading against the game's own drawing. Single fields are first rendered onto a bare
 * ScreenModel and read back. The panel tests then run a Sim on a fake console: a start-up routine
 * draws the panel, the test changes the state, a refresh redraws it, and the reader works from
 * con.screen. A change of state is invisible to the reader until that refresh. What is not on the
 * picture has to read as absent, by a marker value or an empty optional.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "autopilot/PanelReading.h"
#include "console/Picture.h"
#include "console/Screen.h"
#include "departure/DeparturePanel.h"
#include "departure/DepartureStart.h"
#include "flight/Approach.h"
#include "flight/ApproachView.h"
#include "flight/FlightPanel.h"
#include "flight/FlightStart.h"
#include "protocol/Protocol.h"
#include "support/FakeConsole.h"
#include "support/ScriptedRandom.h"

namespace flightsim {
namespace {

using autopilot::FlightView;
using autopilot::Picture;

// Every picture and a spread of values, drawn as the game draws a field and
// read back: the value to the picture's precision.
TEST(PanelReading, FieldsReadBackAsDrawn) {
  struct Case {
    const char* picture;
    float value;
    float shown;
  };
  // The expected value is the one drawn, after rounding: 62.64 in "###" reads 63, and 59.96 in
  // "##.#" reads 60. Values too wide for their picture, such as 1000 in "###" or 100000 in
  // "##,###", must still come back whole although the reader is told only the picture's width.
  const Case cases[] = {
      {"######", 195480, 195480},
      {"######", -1800, -1800},
      {"######", 80203, 80203},
      {"###", 63, 63},
      {"###", 0, 0},
      {"###", -12, -12},
      {"###", -123, -123},
      {"###", 1000, 1000},
      {"###", 62.64f, 63},
      {"##,###", 1900, 1900},
      {"##,###", 500, 500},
      {"##,###", 12000, 12000},
      {"##,###", 100000, 100000},
      {"##,###", 45000, 45000},
      {"##,###", 1813.04f, 1813},
      {"#####", 36, 36},
      {"+###", 10, 10},
      {"+###", -3, -3},
      {"+###", 0, 0},
      {"+###", -40, -40},
      {"##.#", 52, 52},
      {"##.#", 0.36f, 0.4f},
      {"##.#", 59.96f, 60},
      {"###.#", 115.9f, 115.9f},
      {"###.#", 999.9f, 999.9f},
      {"###.#", 11.04f, 11},
      {"###.#", -0.5f, -0.5f},
      {"###.#", 1234.5f, 1234.5f},
  };
  for (const Case& c : cases) {
    ScreenModel screen;
    const std::string_view pic = c.picture;
    screen.feed(cursorTo(4, 30));
    // ESC p and ESC q put the field in reverse video, which must not disturb the reading of its
    // digits.
    screen.feed("\x1bp");
    screen.feed(renderPicture(pic, c.value).view());
    screen.feed("\x1bq");
    const auto read = autopilot::fieldValue(screen, 4, 30, static_cast<int>(pic.size()));
    ASSERT_TRUE(read.has_value()) << c.picture << " " << c.value;
    EXPECT_FLOAT_EQ(*read, c.shown) << c.picture << " " << c.value;
  }
  // An empty field gives no value and not 0, since 0 is a reading a field can really show.
  ScreenModel blank;
  EXPECT_FALSE(autopilot::fieldValue(blank, 10, 6, 5).has_value());
  ScreenModel letters;
  letters.feed(cursorTo(10, 6));
  letters.feed("OUT ");
  EXPECT_FALSE(autopilot::fieldValue(letters, 10, 6, 4).has_value());
}

// Built afresh for each test. The console and the random source come before sim because members
// are initialised in order of declaration and sim is constructed from both.
struct Panels : ::testing::Test {
  testing::FakeConsole con;
  testing::ScriptedRandom random{0.75f, {0.6f, 0.3f, 0.9f, 0.1f}};
  Sim sim{con, random};
};

TEST_F(Panels, TheDeparturePanelAsDrawn) {
  EXPECT_EQ(autopilot::pictureOn(con.screen), Picture::other);
  departureStartUp(sim);
  refreshDeparturePanel(sim);
  EXPECT_EQ(autopilot::pictureOn(con.screen), Picture::departure);
  auto v = autopilot::readDeparturePanel(con.screen);
  EXPECT_EQ(v.heading, 75);
  EXPECT_EQ(v.airspeed, 0);
  EXPECT_EQ(v.thrustRow, 6);
  EXPECT_EQ(v.flapsRow, 11);
  EXPECT_EQ(v.gearRow, 13);
  EXPECT_EQ(v.brakeRow, 11);
  EXPECT_EQ(v.markCol, 40);

  FlightState& fs = sim.fs;
  fs.heading = 75.6f;
  fs.airspeed = 149.6f;
  fs.altitude = 1234;
  fs.pitch = 10;
  // The state holds the pitch figure and its row separately, so a test that sets one by hand sets
  // the other too.
  fs.pitchRow = 1;
  fs.thrustLever = 1;
  fs.flapsRow = 13;
  sim.dep.brakeRow = 13;
  sim.dep.markerCol = 52;
  refreshDeparturePanel(sim);
  v = autopilot::readDeparturePanel(con.screen);
  EXPECT_EQ(v.heading, 76);
  EXPECT_EQ(v.airspeed, 150);
  EXPECT_EQ(v.altitude, 1234);
  EXPECT_EQ(v.pitch, 10);
  EXPECT_EQ(v.thrustRow, 1);
  EXPECT_EQ(v.flapsRow, 13);
  EXPECT_EQ(v.brakeRow, 13);
  EXPECT_EQ(v.markCol, 52);

  // Late in the roll the lever block is blanked: its levers read unknown.
  for (int r = 10; r <= 13; ++r) writeLineAt(sim.console, r, 59, blankRun(21));
  // Keeps the refresh from drawing the levers again over the rows just wiped, 10 to 13 from column
  // 59 to the edge at 79.
  sim.dep.leverBlockHidden = 1;
  refreshDeparturePanel(sim);
  v = autopilot::readDeparturePanel(con.screen);
  // Row 0 stands for a lever that is not shown. The thrust lever, on row 1, lies above the wiped
  // block and still reads.
  EXPECT_EQ(v.flapsRow, 0);
  EXPECT_EQ(v.gearRow, 0);
  EXPECT_EQ(v.brakeRow, 0);
  EXPECT_EQ(v.thrustRow, 1);
}

TEST_F(Panels, TheFlightPanelAtTheHandOver) {
  flightStartUp(sim);
  refreshFlightPanel(sim);
  EXPECT_EQ(autopilot::pictureOn(con.screen), Picture::flight);
  const FlightView v = autopilot::readFlightPanel(con.screen);
  EXPECT_EQ(v.heading, 75);
  EXPECT_EQ(v.airspeed, 380);
  EXPECT_EQ(v.vertSpeed, 6704);
  EXPECT_EQ(v.altitude, 1900);
  EXPECT_EQ(v.pitch, 10);
  EXPECT_EQ(v.thrustRow, 4);
  EXPECT_EQ(v.rudder, 0);
  EXPECT_EQ(v.flapsRow, 10);
  EXPECT_EQ(v.gearRow, 10);
  // The position means something only while the Omega readout is shown, so the test stops here if
  // it is not.
  ASSERT_TRUE(v.omegaShown);
  EXPECT_FLOAT_EQ(v.latitude, 39 + 52.0f / 60);
  EXPECT_FLOAT_EQ(v.longitude, 75 + 15.0f / 60);
  EXPECT_EQ(v.vorFreq, 0);
  EXPECT_EQ(v.vorFlag, "OUT ");
  EXPECT_EQ(v.vorRadial, 0);
  // Column -1 means that no needle is drawn; planeCol below uses the same marker.
  EXPECT_EQ(v.vorNeedleCol, -1);
  EXPECT_FLOAT_EQ(v.dme, 999.9f);
  EXPECT_FALSE(v.markerLamp);
  EXPECT_FALSE(v.radarAltitude.has_value());
  EXPECT_EQ(v.locNeedle, 0);
  EXPECT_EQ(v.gsNeedle, 0);
  EXPECT_EQ(v.planeCol, -1);
}

TEST_F(Panels, LeversRudderAndReceiverAsDrawn) {
  flightStartUp(sim);
  FlightState& fs = sim.fs;
  for (float rudder : {-4.0f, -1.0f, 3.0f, 4.0f}) {
    fs.rudder = rudder;
    // The drawn column is two per step of rudder about column 40: -4 gives 32 and 4 gives 48. The
    // reader has to undo this.
    fs.rudderCol = rudder + rudder + 40;
    fs.thrustLever = 7;
    fs.flapsRow = 12;
    fs.gearRow = 12;
    fs.pitch = -3;
    fs.pitchRow = 3;
    fs.vorFreq = 112.8f;
    fs.vorFlag = " TO ";
    fs.vorRadial = 340.6f;
    fs.vorNeedleCol = 37;
    fs.dmeDist = 10.96f;
    fs.omegaLatDeg = 40;
    fs.omegaLatMin = 59.96f;
    refreshFlightPanel(sim);
    const FlightView v = autopilot::readFlightPanel(con.screen);
    EXPECT_EQ(v.rudder, rudder);
    EXPECT_EQ(v.thrustRow, 7);
    EXPECT_EQ(v.flapsRow, 12);
    EXPECT_EQ(v.gearRow, 12);
    EXPECT_EQ(v.pitch, -3);
    EXPECT_FLOAT_EQ(v.vorFreq, 112.8f);
    EXPECT_EQ(v.vorFlag, " TO ");
    EXPECT_EQ(v.vorRadial, 341);
    EXPECT_EQ(v.vorNeedleCol, 37);
    EXPECT_FLOAT_EQ(v.dme, 11.0f);
    // Minutes of 59.96 show as 60.0 beside the unchanged degrees.
    EXPECT_FLOAT_EQ(v.latitude, 41);
  }
}

// The approach drawn by the game's own approach step: the needles read off
// the cross-pointer (also where the "O" covers a needle), the mark under the
// runway picture, the radar altimeter and the lamp.
TEST_F(Panels, TheApproachAsDrawn) {
  struct Case {
    float along, cross, altitude;
  };
  // Four cases lie on one slope, with the altitude about 0.0493 of the distance along: 36000 with
  // 1775, 11000 with 542, 6000 with 296 and 4000 with 197. The others are above or below it, and
  // the cross distances take both signs, so both needles are read to either side.
  const Case cases[] = {
      {36000, 0, 1775},   {30000, -300, 1600}, {30000, 300, 1300}, {20000, 2000, 2000},
      {11000, -120, 542}, {11000, 40, 500},    {6000, 10, 296},    {5000, -900, 600},
      {3000, 260, 100},   {2000, -5, 10},      {9000, -260, 500},  {4000, 0, 197},
      {10000, 500, 511},
  };
  for (const Case& c : cases) {
    flightStartUp(sim);
    FlightState& fs = sim.fs;
    fs.flag(Flag::approachMode) = 1;
    fs.finalCourse = 75;
    fs.heading = 75;
    fs.airspeed = 0;  // the step leaves the aircraft where it is
    fs.crossWind = 0;
    fs.dt = 3;
    fs.rwyAlong = c.along;
    fs.rwyCross = c.cross;
    fs.altitude = c.altitude;
    // The expected needles, mark and lamp are taken from fs after this step, so the test compares
    // the reader with the game's own results and not with figures worked out here.
    drawApproach(sim, approachStep(fs));
    refreshFlightPanel(sim);
    const FlightView v = autopilot::readFlightPanel(con.screen);
    const std::string what = std::to_string(c.along) + " " + std::to_string(c.cross);
    EXPECT_EQ(v.locNeedle, fs.locNeedle) << what;
    EXPECT_EQ(v.gsNeedle, fs.gsNeedle) << what;
    // The mark is expected only with the runway in sight; otherwise the reader must give -1,
    // whatever column the state holds.
    EXPECT_EQ(v.planeCol, fs.runwayInSight == 1 ? static_cast<int>(fs.planeCol) : -1) << what;
    EXPECT_EQ(v.markerLamp, fs.markerLamp == 1) << what;
    ASSERT_TRUE(v.radarAltitude.has_value()) << what;
    EXPECT_EQ(*v.radarAltitude, std::round(c.altitude)) << what;
  }
}

TEST_F(Panels, BriefingAndReportsAreNoPanel) {
  departureStartUp(sim);
  // The start-up goes on to draw the panel, so the earlier screens are taken from those kept at
  // its pauses.
  EXPECT_EQ(autopilot::pictureOn(con.pauseScreens.at(0)), Picture::other);
  EXPECT_EQ(autopilot::pictureOn(con.pauseScreens.at(1)), Picture::other);
  ScreenModel report;
  // The literal is split because a hex escape takes in every hex digit that follows: joined up,
  // the E would become part of the escape.
  report.feed(
      "\x1b"
      "E---------------------  ACCIDENT  -----------------------");
  EXPECT_EQ(autopilot::pictureOn(report), Picture::other);
}

}  // namespace
}  // namespace flightsim
