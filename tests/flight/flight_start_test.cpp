/*
 * Checks how flightStartUp turns random numbers into winds and puts a Sim into its initial flight
 * condition. Scripted random sources replace the seeded one where a test must know which draw
 * ended up in which field. A start-up uses the last number already drawn for the crosswind, then
 * draws 21 new ones: 11 wind directions for bands 0 to 10, followed by 10 speeds for bands 1 to
 * 10.
 */
#include <gtest/gtest.h>

#include <vector>

#include "flight/FlightStart.h"
#include "support/FakeConsole.h"

namespace flightsim {
namespace {

// Hands out chosen numbers and counts the draws.
class CountingRandom : public RandomSource {
 public:
  CountingRandom(float last, float next) : last_(last), next_(next) {}
  float randomNext() override {
    // A draw replaces the last number, so the constructor's first argument can be read through
    // randomLast only until the first draw.
    ++draws;
    last_ = next_;
    return next_;
  }
  float randomLast() const override { return last_; }
  int draws = 0;

 private:
  float last_;
  float next_;
};

TEST(FlightStartTest, CrosswindTakesSignAndSizeFromTheSameRepeatedNumber) {
  struct Case {
    float last;
    float crossWind;
  };
  // The size is 5 + 10 * last, negative below 0.5: 0.4999 gives -9.999 and 0.5 gives +10. If the
  // winds were drawn first, last would be 0.25 and each case would end at -7.5.
  for (Case c :
       {Case{0.5f, 10.0f}, Case{0.0f, -5.0f}, Case{0.4999f, -9.999f}, Case{0.99f, 14.9f}}) {
    testing::FakeConsole con;
    CountingRandom rnd(c.last, 0.25f);
    Sim sim(con, rnd);
    flightStartUp(sim);
    EXPECT_NEAR(sim.fs.crossWind, c.crossWind, 1e-3) << c.last;
    EXPECT_EQ(rnd.draws, 21);
  }
}

TEST(FlightStartTest, WindsAloftLieInTheirBandsForAnySeed) {
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    testing::FakeConsole con;
    con.captureBytes = false;
    SeededRandom rnd(seed);
    Sim sim(con, rnd);
    flightStartUp(sim);
    const WindsAloft& w = sim.tables.winds;
    EXPECT_EQ(w.windSpeed[0], 0);  // calm below 4000 feet
    for (int b = 0; b <= 7; ++b) {
      EXPECT_GE(w.windDir[b], 0);
      EXPECT_LT(w.windDir[b], 359);
    }
    // The top three bands are confined to slices of 25 degrees: 0 to 25, 25 to 50 and 50 to 75.
    for (int b = 8; b <= 10; ++b) {
      EXPECT_GE(w.windDir[b], 25.0f * static_cast<float>(b - 8));
      EXPECT_LT(w.windDir[b], 25.0f * static_cast<float>(b - 7));
    }
    for (int b = 1; b <= 10; ++b) {
      EXPECT_GE(w.windSpeed[b], 25.0f * static_cast<float>(b - 1));
      EXPECT_LT(w.windSpeed[b], 25.0f * static_cast<float>(b));
    }
  }
}

TEST(FlightStartTest, DrawsComeInBandOrder) {
  // A source whose numbers rise with each draw shows the order of the draws.
  class Rising : public RandomSource {
   public:
    // Draw n returns n/32, which a float holds exactly, and the 21st is still below 1.
    float randomNext() override { return last_ = static_cast<float>(++n_) / 32; }
    float randomLast() const override { return last_; }

   private:
    int n_ = 0;
    float last_ = 0.5f;
  } rnd;
  testing::FakeConsole con;
  Sim sim(con, rnd);
  flightStartUp(sim);
  const WindsAloft& w = sim.tables.winds;
  EXPECT_FLOAT_EQ(w.windDir[0], 1.0f / 32 * 359);
  EXPECT_FLOAT_EQ(w.windDir[7], 8.0f / 32 * 359);
  EXPECT_FLOAT_EQ(w.windDir[8], 9.0f / 32 * 25);
  EXPECT_FLOAT_EQ(w.windDir[10], 11.0f / 32 * 25 + 50);
  EXPECT_FLOAT_EQ(w.windSpeed[1], 12.0f / 32 * 25);
  EXPECT_FLOAT_EQ(w.windSpeed[10], 21.0f / 32 * 25 + 225);
}

TEST(FlightStartTest, ResetsEverythingAndSetsTheInitialFlightCondition) {
  testing::FakeConsole con;
  SeededRandom rnd(3);
  Sim sim(con, rnd);
  // Departure leftovers that must not survive the hand-over.
  sim.dep.rollDistFt = 9000;
  sim.fs.flag(Flag::onGround) = 1;
  sim.fs.outcome = 7;
  sim.tables.panelLabels[31] = "REL";
  // Reads a label beforehand, so the label checks below also show that an earlier read does not
  // shift the table.
  sim.data.readLabel();
  flightStartUp(sim);
  const FlightState& fs = sim.fs;
  EXPECT_EQ(sim.dep.rollDistFt, 0);
  EXPECT_EQ(fs.flags, (std::array<float, 10>{}));
  EXPECT_EQ(fs.outcome, 0);
  EXPECT_EQ(sim.tables.panelLabels[5], "TRUST");
  EXPECT_EQ(sim.tables.panelLabels[28], "CLOCK");
  EXPECT_EQ(sim.tables.panelLabels[29], "");
  EXPECT_EQ(sim.tables.spacePad[25], std::string(25, ' '));
  EXPECT_EQ(sim.tables.navStations[15].navFreq, 112.8f);
  EXPECT_EQ(fs.fuelLbs, 195480);
  EXPECT_EQ(fs.fuelPct, 63);
  EXPECT_EQ(fs.clockSec, 28920);
  // Equal to clockSec, so the first elapsed time starts from zero.
  EXPECT_EQ(fs.prevClockSec, 28920);
  EXPECT_EQ(fs.legStartTime, 28920);
  EXPECT_EQ(sim.phase, Phase::flight);
  EXPECT_EQ(fs.clockStep, 3);
  EXPECT_EQ(fs.latitude, 39.8667f);
  EXPECT_EQ(fs.drLong, 75.25f);
  EXPECT_EQ(fs.vorFlag, "OUT ");
  EXPECT_EQ(fs.dmeDist, 999.9f);
  EXPECT_EQ(fs.rwyAlong, 36481);
  EXPECT_EQ(fs.planeCol, 64);
  EXPECT_EQ(fs.rudderCol, 40);
}

}  // namespace
}  // namespace flightsim
