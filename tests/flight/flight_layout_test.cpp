// The flight panel at the first pass, cell by cell: each label, field and
// marker written out here by hand at its row and column, not computed by the
// game's drawing code, so that a slip in the drawing shows.
#include <gtest/gtest.h>

#include "flight/FlightStart.h"
#include "support/ExpectedScreen.h"
#include "support/FakeConsole.h"

namespace flightsim {
namespace {

using testing::ExpectedScreen;

ExpectedScreen flightFirstPass() {
  ExpectedScreen e;
  e.text(0, 3, "FUEL");
  e.text(0, 11, "TRUST");
  e.text(0, 19, "PITCH");
  e.text(0, 36, "COMPASS");

  e.field(1, 0, "195480");
  e.field(1, 7, " 63");
  e.text(1, 13, "MAX");
  e.text(1, 23, "+");
  e.field(1, 39, " 75");
  e.text(1, 68, "CLOCK");

  e.text(2, 1, "LBS");
  e.text(2, 8, "%");
  e.text(2, 47, "VERT");

  e.text(3, 23, "-");
  e.text(3, 37, "AIRSPEED");
  e.text(3, 47, "SPEED");
  e.text(3, 54, "ALTITUDE");
  e.text(3, 68, "VLF OMEGA");

  e.text(4, 0, "VHF");
  e.field(4, 39, "380");
  e.field(4, 46, "  6704");
  e.field(4, 55, " 1,900");
  e.text(4, 65, "LAT");
  e.field(4, 69, " 39");
  e.field(4, 73, "52.0");
  e.text(4, 78, "N");

  e.field(5, 0, " 77");
  e.field(5, 20, " +10");
  e.text(5, 39, "KTS");
  e.text(5, 48, "FPM");
  e.text(5, 56, "FEET");
  e.text(5, 64, "LONG");
  e.field(5, 69, " 75");
  e.field(5, 73, "15.0");
  e.text(5, 78, "W");

  e.text(6, 0, "MHZ");
  e.text(6, 13, "IDLE");
  e.text(6, 20, "DEG");
  e.text(6, 32, ". . . . : . . . .");

  e.text(7, 13, "REV");
  e.field(7, 32, std::string(17, ' '));
  e.put(7, 40, ExpectedScreen::vertical, true);  // the rudder centred

  e.text(8, 39, "RUD");

  e.text(9, 4, "RADAR ALT");
  e.text(9, 19, "STALL");
  e.text(9, 54, "FLAPS");
  e.text(9, 62, "WHEELS");

  e.field(10, 6, "     ");  // the radar altimeter, empty before the approach
  e.text(10, 18, ">");
  e.text(10, 24, "<");
  e.text(10, 39, "VOR");
  e.text(10, 56, "UP");
  e.text(10, 64, "UP");

  e.field(11, 38, "  0.0");
  e.text(11, 44, "MHZ");

  e.text(12, 56, "DWN");
  e.text(12, 64, "DWN");

  e.text(13, 7, "ILS");
  e.field(13, 39, "OUT ");

  e.text(14, 38, "RANGE");
  e.text(16, 35, ".....:.....");
  e.text(17, 19, "MARKER");
  e.field(17, 34, std::string(13, ' '));  // the course-deviation bar, no needle
  e.text(18, 20, "> <");
  e.field(18, 39, "  0");
  e.text(19, 38, "RADIAL");
  e.text(21, 39, "DME");
  e.field(22, 38, "999.9");
  e.text(22, 44, "NM");

  // Thrust lever 4, nose up, flaps and wheels up.
  e.scale(11, 1, 7, 4);
  e.scale(20, 1, 3, 1);
  e.scale(54, 10, 12, 10);
  e.scale(62, 10, 12, 10);
  for (int r = 1; r <= 7; ++r) e.put(r, 12, ExpectedScreen::horizontal);
  for (int r = 1; r <= 3; ++r) e.put(r, 21, ExpectedScreen::horizontal);

  e.box(9, 32, 23, 48);  // the VOR box
  e.box(14, 0, 22, 16);  // the ILS box, its needles centred on the O
  for (int r = 15; r <= 21; ++r) e.put(r, 8, ExpectedScreen::cross);
  for (int c = 1; c <= 15; ++c) e.put(18, c, ExpectedScreen::cross);
  e.text(18, 8, "O");
  return e;
}

TEST(FlightLayout, FirstPassPutsEveryLabelAndFieldWhereTheTableSays) {
  testing::FakeConsole con;
  SeededRandom random(3);
  Sim sim{con, random};
  std::vector<std::string> differences;
  std::string clock;
  bool clockReversed = true;
  con.keySource = [&]() -> std::string {
    if (con.reads == 1) {
      differences = flightFirstPass().differences(con.screen);
    } else {
      // The clock is written after the first key read.
      clock = con.screen.text(0, 67, 6);
      for (int c = 67; c <= 72; ++c) clockReversed = clockReversed && con.screen.reverseAt(0, c);
      con.interruptWith = 124;
    }
    return {};
  };
  startFlight(sim);
  ASSERT_EQ(con.reads, 2);
  for (const std::string& d : differences) ADD_FAILURE() << d;
  EXPECT_EQ(clock, " 80203");
  EXPECT_TRUE(clockReversed);
}

}  // namespace
}  // namespace flightsim
