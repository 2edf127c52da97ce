/*
 * Draws the flight panel onto a fake console and checks the resulting screen cells, both
 * characters and reverse video. The fixture tests start from a Sim that flightStartUp has set up,
 * write a few FlightState fields, call refreshFlightPanel or drawCrossPointer, and read the result
 * back through the console's screen model. The screen persists between calls, so tests with
 * several refreshes also cover what a later pass erases, blinks or leaves alone. The marker lamp
 * is tested without a Sim, down to the bytes it sends.
 */
#include <gtest/gtest.h>

#include "console/Screen.h"
#include "flight/FlightPanel.h"
#include "flight/FlightStart.h"
#include "protocol/Protocol.h"
#include "support/FakeConsole.h"
#include "support/Golden.h"

namespace flightsim {
namespace {

struct FlightPanelTest : ::testing::Test {
  testing::FakeConsole con;
  SeededRandom rnd{7};
  // Takes con and rnd, so both must stay declared above it: members are constructed in declaration
  // order.
  Sim sim{con, rnd};
  const ScreenModel& screen = con.screen;

  void SetUp() override { flightStartUp(sim); }

  // Cells of one column, rows first..last, as text.
  std::string column(int col, int first, int last) {
    // Both ends count, so rows 1 to 7 give seven characters. Codes above 127 may turn negative in
    // the cast, so compare them with a value cast the same way, as cross is below.
    std::string s;
    for (int r = first; r <= last; ++r) s += static_cast<char>(screen.cell(r, col).ch);
    return s;
  }
};

TEST_F(FlightPanelTest, StartUpPanelShowsTheInitialFlightCondition) {
  refreshFlightPanel(sim);
  testing::expectGolden(screen, "flight_panel_start");
  // The refresh leaves reverse video on for the next plain writer to end.
  EXPECT_TRUE(screen.reverseMode());
}

TEST_F(FlightPanelTest, ScaleMarkersFollowTheirRows) {
  sim.fs.thrustLever = 7;
  sim.fs.pitchRow = 3;
  sim.fs.flapsRow = 12;
  sim.fs.gearRow = 12;
  refreshFlightPanel(sim);
  // Six blanks and then the marker put it on row 7, the value of thrustLever, and show that no
  // other marker is left on the rows above.
  EXPECT_EQ(column(11, 1, 7), "      >");
  EXPECT_EQ(column(20, 1, 3), "  >");
  EXPECT_EQ(column(54, 10, 12), "  >");
  EXPECT_EQ(column(62, 10, 12), "  >");
  for (int r = 1; r <= 7; ++r) EXPECT_TRUE(screen.reverseAt(r, 11)) << r;
}

TEST_F(FlightPanelTest, NeedlesAtTheirExtremesStayInsideTheirBars) {
  struct Case {
    float rudderCol;
    float vorNeedleCol;
  };
  // Both ends of each bar, then the shared centre at column 40. The rudder bar has 17 cells, 32 to
  // 48, and the deviation bar 13, 34 to 46.
  for (Case c : {Case{32, 34}, Case{48, 46}, Case{40, 40}}) {
    sim.fs.rudderCol = c.rudderCol;
    sim.fs.vorFlag = "FROM";
    sim.fs.vorNeedleCol = c.vorNeedleCol;
    refreshFlightPanel(sim);
    for (int col = 32; col <= 48; ++col) {
      EXPECT_TRUE(screen.reverseAt(7, col));
      EXPECT_EQ(screen.cell(7, col).ch, col == c.rudderCol ? 179 : ' ') << col;
    }
    for (int col = 34; col <= 46; ++col) {
      EXPECT_TRUE(screen.reverseAt(17, col));
      EXPECT_EQ(screen.cell(17, col).ch, col == c.vorNeedleCol ? 179 : ' ') << col;
    }
    // The box sides beside the bars are untouched.
    EXPECT_EQ(screen.cell(7, 31).ch, ' ');
    EXPECT_EQ(screen.cell(17, 32).ch, 179);
    EXPECT_EQ(screen.cell(17, 48).ch, 179);
    // The box side at column 32 and the bar from 34 leave this one plain cell between them.
    EXPECT_FALSE(screen.reverseAt(17, 33));
  }
}

TEST_F(FlightPanelTest, DeviationNeedleHiddenWhileNoStationIsReceived) {
  sim.fs.vorFlag = "OUT ";
  sim.fs.vorNeedleCol = 37;
  refreshFlightPanel(sim);
  EXPECT_EQ(screen.text(17, 34, 13), std::string(13, ' '));
  EXPECT_EQ(screen.text(13, 39, 4), "OUT ");
  sim.fs.vorFlag = " TO ";
  refreshFlightPanel(sim);
  EXPECT_EQ(screen.cell(17, 37).ch, 179);
  EXPECT_EQ(screen.text(13, 39, 4), " TO ");
}

TEST_F(FlightPanelTest, StallLightBlinksDuringTheFlareAndFreezesOnTheGround) {
  auto lit = [&] { return screen.reverseAt(10, 19) && screen.reverseAt(10, 22); };
  refreshFlightPanel(sim);
  EXPECT_FALSE(lit());
  sim.fs.flag(Flag::flareStarted) = 1;
  std::vector<bool> phases;
  for (int i = 0; i < 4; ++i) {
    refreshFlightPanel(sim);
    phases.push_back(lit());
  }
  // Each flare pass toggles the light, and the first one lights it because it was dark before.
  EXPECT_EQ(phases, (std::vector<bool>{true, false, true, false}));
  refreshFlightPanel(sim);  // lit again
  sim.fs.flag(Flag::onGround) = 1;
  for (int i = 0; i < 3; ++i) {
    refreshFlightPanel(sim);
    EXPECT_TRUE(lit());
  }
  EXPECT_FALSE(screen.reverseAt(10, 18));  // the frame stays plain
  EXPECT_FALSE(screen.reverseAt(10, 23));
}

TEST_F(FlightPanelTest, ApproachModeFreezesTheReceiversAndShowsTheRadarAltitude) {
  refreshFlightPanel(sim);
  // Taken before the receiver fields change, so the comparisons below fail if approach mode still
  // redraws these rows.
  const std::string vorRow = screen.text(11);
  const std::string omegaRow = screen.text(4, 65, 15);
  sim.fs.flag(Flag::approachMode) = 1;
  sim.fs.altitude = 1234;
  sim.fs.vorFreq = 115.9f;
  sim.fs.omegaLatDeg = 41;
  refreshFlightPanel(sim);
  EXPECT_EQ(screen.text(10, 6, 5), " 1234");
  EXPECT_TRUE(screen.reverseAt(10, 6));
  EXPECT_EQ(screen.text(11), vorRow);
  EXPECT_EQ(screen.text(4, 65, 15), omegaRow);
}

TEST_F(FlightPanelTest, OmegaMinutesRoundIndependentlyOfTheDegrees) {
  sim.fs.omegaLatDeg = 39;
  // To one decimal 59.96 prints as 60.0, and the degrees stay 39 instead of carrying to 40.
  sim.fs.omegaLatMin = 59.96f;
  refreshFlightPanel(sim);
  EXPECT_EQ(screen.text(4, 65, 14), "LAT  39 60.0 N");
}

TEST_F(FlightPanelTest, CrossPointerNeedlesMoveAndEraseTheirPredecessors) {
  // The needles are offsets from the centre at row 18, column 8: -7 gives column 1 and 3 gives row
  // 21.
  sim.fs.locNeedle = -7;
  sim.fs.gsNeedle = 3;
  drawCrossPointer(sim);
  const char cross = static_cast<char>(197);
  EXPECT_EQ(column(1, 15, 21), std::string(7, cross));
  EXPECT_EQ(screen.text(21, 1, 15), std::string(15, cross));
  EXPECT_EQ(screen.cell(18, 8).ch, 'O');
  // The centred needles of the start-up are gone, apart from the "O".
  EXPECT_EQ(column(8, 15, 21), "   O  " + std::string(1, cross));
  EXPECT_EQ(screen.text(18, 1, 7), cross + std::string(6, ' '));
  EXPECT_EQ(sim.fs.locNeedlePrev, -7);
  EXPECT_EQ(sim.fs.gsNeedlePrev, 3);
}

// The lamp under MARKER is one cell, reversed while markerLamp is 1, and
// reverse video is off after it whatever came before.
TEST(MarkerLamp, DrawsTheOneCellLitOrDark) {
  const std::string crlf(lineEnd);
  const std::string cell = cursorTo(18, 21) + " " + crlf + std::string(revOff) + crlf;
  struct Case {
    float lamp;
    bool lit;
    std::string bytes;
  } cases[] = {
      {1, true, std::string(revOn) + crlf + cell},
      {0, false, std::string(revOff) + crlf + cell},
  };
  for (const Case& c : cases) {
    testing::FakeConsole con;
    // Starts with reverse video on, so the dark case passes only if the lamp turns it off before
    // drawing its cell.
    con.write(revOn);
    con.bytes.clear();
    FlightState fs;
    fs.markerLamp = c.lamp;
    drawMarkerLamp(con, fs);
    EXPECT_EQ(con.bytes, c.bytes) << c.lamp;
    EXPECT_EQ(con.screen.reverseAt(18, 21), c.lit) << c.lamp;
    EXPECT_EQ(con.screen.text(18, 21, 1), " ");
    EXPECT_FALSE(con.screen.reverseMode()) << c.lamp;
  }
}

}  // namespace
}  // namespace flightsim
