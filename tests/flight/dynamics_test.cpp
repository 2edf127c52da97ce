/*
 * Runs the flight's laws of motion on a bare flight state, without console or loop. Each test
 * fills the inputs from a table row, calls the law and compares the fields it writes. Where a law
 * may leave a field alone, the field first gets an odd value, so that untouched can be told from
 * set to zero. Only the turn test chains two calls.
 */
#include "flight/Dynamics.h"

#include <gtest/gtest.h>

namespace flightsim {
namespace {

struct DynamicsTest : ::testing::Test {
  FlightState fs;
};

TEST_F(DynamicsTest, FuelBurnsByLeverAndStopsAtZero) {
  struct Case {
    float lever, fuel, fuelAfter;
  } cases[] = {
      {4, 195480, 195450}, {1, 1000, 961}, {6, 1000, 976}, {7, 1000, 979}, {1, 10, 0}, {4, 0, 0},
  };
  for (const Case& c : cases) {
    fs.thrustLever = c.lever;
    fs.fuelLbs = c.fuel;
    fs.dt = 3;
    // Over 3 s the burn fits 42 - 3 * lever pounds: 30 at lever 4, 21 at lever 7. Lever 1 would
    // burn 39, so 10 lb ends at 0, not at -29.
    burnFuel(fs);
    EXPECT_EQ(fs.fuelLbs, c.fuelAfter) << c.lever << " " << c.fuel;
    EXPECT_EQ(fs.fuelPct, c.fuelAfter / 3120.0f) << c.lever << " " << c.fuel;
  }
}

TEST_F(DynamicsTest, AirspeedFollowsLeverPitchAndFlaps) {
  struct Case {
    float lever, pitch, flapsRow, airspeed;
  } cases[] = {
      {1, 0, 10, 700},      {2, 0, 10, 600},      {3, 0, 10, 500},       {4, 0, 10, 400},
      {5, 0, 10, 300},      {6, 0, 10, 200},      {1, 0, 12, 253.333f},  {2, 0, 12, 220},
      {3, 0, 12, 186.667f}, {4, 0, 12, 153.333f}, {5, 0, 12, 120},       {6, 0, 12, 86.667f},
      {4, 10, 10, 380},     {4, -40, 10, 480},    {4, 10, 12, 146.667f},
  };
  for (const Case& c : cases) {
    fs.thrustLever = c.lever;
    fs.pitch = c.pitch;
    fs.flapsRow = c.flapsRow;
    // Flaps up, the speeds fit 800 - 100 * lever - 2 * pitch: lever 4 with the nose up 10 gives
    // 380. Flaps down gives a third of that plus 20, here 146.667.
    thrustAirspeed(fs);
    EXPECT_NEAR(fs.airspeed, c.airspeed, 0.001f) << c.lever << " " << c.pitch << " " << c.flapsRow;
  }
}

TEST_F(DynamicsTest, ClimbLaw) {
  struct Case {
    const char* what;
    float pitch, airspeed, onGround, flare, vertSpeed;
  } cases[] = {
      {"level is exactly 0", 0, 380, 0, 0, 0},
      {"nose up 10 at 380", 10, 380, 0, 0, 6704.2f},
      {"nose down 10 at 380", -10, 380, 0, 0, -6704.2f},
      {"on the ground", 10, 380, 1, 0, 0},
      {"flare keeps the value set", 10, 380, 0, 1, -123},
  };
  for (const Case& c : cases) {
    fs.pitch = c.pitch;
    fs.airspeed = c.airspeed;
    fs.flag(Flag::onGround) = c.onGround;
    fs.flag(Flag::flareStarted) = c.flare;
    // On the ground this value must be replaced by 0, while in the flare it must survive the call.
    fs.vertSpeed = -123;
    climbRate(fs);
    EXPECT_NEAR(fs.vertSpeed, c.vertSpeed, 0.1f) << c.what;
  }
}

TEST_F(DynamicsTest, AltitudeIntegratesAndClamps) {
  struct Case {
    float altitude, vertSpeed, onGround, after;
  } cases[] = {
      {1900, 6000, 0, 2200},
      {44900, 6000, 0, 45000},
      {100, -6000, 0, 0},
      {100, -6000, 1, 100},
  };
  for (const Case& c : cases) {
    fs.altitude = c.altitude;
    fs.vertSpeed = c.vertSpeed;
    fs.flag(Flag::onGround) = c.onGround;
    fs.dt = 3;
    // 6000 ft/min over 3 s is 300 ft, so 44,900 would reach 45,200 and is held at 45,000. On the
    // ground the sink rate is ignored.
    integrateAltitude(fs);
    EXPECT_EQ(fs.altitude, c.after) << c.altitude << " " << c.vertSpeed;
  }
}

TEST_F(DynamicsTest, TurnStepsWrapsAndFinalCorrections) {
  struct Case {
    const char* what;
    float approach, missed, heading, rudder;
    float heading2, turnStep, rudder2, rudderCol;
  } cases[] = {
      {"rudder 1", 0, 0, 100, 1, 101, 1, 1, 42},
      {"rudder 2", 0, 0, 100, 2, 110, 10, 2, 44},
      {"rudder 3", 0, 0, 100, -3, 80, -20, -3, 34},
      {"350 + 30 wraps to 20", 0, 0, 350, 4, 20, 30, 4, 48},
      {"5 - 10 wraps to 355", 0, 0, 5, -2, 355, -10, -2, 36},
      {"-4 full left", 0, 0, 100, -4, 70, -30, -4, 32},
      {"centred rudder clears the step", 0, 0, 100, 0, 100, 0, 0, 40},
      {"final: rudder 3 is one degree, centred", 1, 0, 28, 3, 29, 99, 0, 40},
      {"final: left wraps below 0", 1, 0, 0, -4, 359, 99, 0, 40},
      {"final: right wraps at 360", 1, 0, 359, 1, 0, 99, 0, 40},
      {"final: centred rudder, nothing", 1, 0, 28, 0, 28, 99, 0, 40},
      {"missed approach turns as en route", 1, 1, 28, 3, 48, 20, 3, 46},
  };
  for (const Case& c : cases) {
    fs.flag(Flag::approachMode) = c.approach;
    fs.flag(Flag::missedApproach) = c.missed;
    fs.heading = c.heading;
    fs.rudder = c.rudder;
    fs.turnStep = 99;
    turnByRudder(fs);
    // Must follow the turn, because the column is 40 + 2 * rudder and the turn may centre the
    // rudder. On final, rudder 3 turns one degree and is reset, so the needle shows 40 and not 46;
    // turnStep keeps its 99 there.
    rudderNeedle(fs);
    EXPECT_EQ(fs.heading, c.heading2) << c.what;
    EXPECT_EQ(fs.turnStep, c.turnStep) << c.what;
    EXPECT_EQ(fs.rudder, c.rudder2) << c.what;
    EXPECT_EQ(fs.rudderCol, c.rudderCol) << c.what;
  }
}

}  // namespace
}  // namespace flightsim
