// The departure screen at the first pass, cell by cell: each label, field and
// marker written out here by hand at its row and column, not computed by the
// game's drawing code, so that a slip in the drawing shows.
#include <gtest/gtest.h>

#include "departure/DepartureStart.h"
#include "support/ExpectedScreen.h"
#include "support/FakeConsole.h"
#include "support/ScriptedRandom.h"

namespace flightsim {
namespace {

using testing::ExpectedScreen;

ExpectedScreen departureFirstPass() {
  ExpectedScreen e;
  // The fixed labels.
  e.text(0, 3, "FUEL");
  e.text(0, 11, "THRUST");
  e.text(0, 20, "PITCH");
  e.text(0, 37, "COMPASS");
  e.text(1, 13, "MAX");
  e.text(1, 23, "+");
  e.text(1, 68, "CLOCK");
  e.text(2, 1, "LBS");
  e.text(2, 8, "%");
  e.text(2, 47, "VERT");
  e.text(3, 23, "-");
  e.text(3, 37, "AIRSPEED");
  e.text(3, 47, "SPEED");
  e.text(3, 54, "ALTITUDE");
  e.text(4, 0, "VHF");
  e.text(5, 39, "KTS");
  e.text(5, 48, "FPM");
  e.text(5, 56, "FEET");
  e.text(6, 0, "MHZ");
  e.text(6, 13, "IDLE");
  e.text(6, 20, "DEG");
  e.text(7, 13, "REV");
  for (int r = 1; r <= 7; ++r) e.put(r, 12, ExpectedScreen::horizontal);
  for (int r = 1; r <= 3; ++r) e.put(r, 21, ExpectedScreen::horizontal);
  // The lever block.
  e.text(10, 59, "FLAPS");
  e.text(10, 67, "WHEELS");
  e.text(10, 75, "BRAKE");
  e.text(11, 61, "UP");
  e.text(11, 69, "UP");
  e.text(11, 77, "SET");
  e.text(13, 61, "DWN");
  e.text(13, 69, "DWN");
  e.text(13, 77, "REL");
  // The fields, with the start values.
  e.field(0, 67, " 75901");
  e.field(1, 0, "200000");
  e.field(1, 7, "  0");
  e.field(1, 39, " 75");
  e.field(4, 39, "  0");
  e.field(4, 46, "     0");
  e.field(4, 55, "     0");
  e.field(5, 0, " 77");
  e.field(5, 20, "  +0");
  // Thrust at IDLE, nose level, flaps up, wheels down, brakes set.
  e.scale(11, 1, 7, 6);
  e.scale(20, 1, 3, 2);
  e.scale(59, 11, 13, 11);
  e.scale(67, 11, 13, 13);
  e.scale(75, 11, 13, 11);
  // The horizon, the runway edges converging on it, the aircraft.
  e.text(9, 0, std::string(80, '_'));
  for (int k = 0; k <= 12; ++k) {
    e.text(10 + k, 29 - 2 * k, ".");
    e.text(10 + k, 51 + 2 * k, ".");
  }
  e.text(23, 40, "*");
  return e;
}

TEST(DepartureLayout, FirstPassPutsEveryLabelAndFieldWhereTheTablesSay) {
  testing::FakeConsole fake;
  testing::ScriptedRandom random;
  Sim sim{fake, random};
  std::vector<std::string> differences;
  fake.keySource = [&]() -> std::string {
    differences = departureFirstPass().differences(fake.screen);
    fake.interruptWith = 124;
    return {};
  };
  departureStart(sim);
  ASSERT_EQ(fake.reads, 1);
  for (const std::string& d : differences) ADD_FAILURE() << d;
}

}  // namespace
}  // namespace flightsim
