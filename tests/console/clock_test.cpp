#include "console/Clock.h"

#include <gtest/gtest.h>

#include "console/Screen.h"
#include "support/FakeConsole.h"

namespace flightsim {
namespace {

using testing::FakeConsole;

TEST(Clock, ReadoutOfATimeOfDay) {
  struct Case {
    float clockSec;
    int shown;
  };
  const Case cases[] = {
      {28741.2f, 75901},
      {28923, 80203},
      {36000, 100000},
      {28799.9f, 75959},
      {28800, 80000},
      {41639.996f, 113359},
      {0, 0},
      {59.5f, 59},
      {3599.99f, 5959},
      {86399, 235959},
      {90000, 250000},
      // 32399.996 / 3600 rounds to just below 9, 32399.996 * (1 / 3600.0f)
      // to 9: only the division gives 08:59:59.
      {32399.998f, 85959},
  };
  for (const Case& c : cases) EXPECT_EQ(clockValue(c.clockSec), c.shown) << c.clockSec;
}

TEST(Clock, DepartureClockAddsTheRoundedStepAndLagsBehindWholeSeconds) {
  FakeConsole fake;
  FlightState fs;
  fs.clockSec = 28740;
  fs.clockStep = 1.2f;
  const std::pair<int, const char*> shown[] = {
      {1, " 75901"}, {5, " 75905"}, {15, " 75917"}, {50, " 75959"}, {51, " 80001"}};
  std::size_t next = 0;
  for (int pass = 1; pass <= 51; ++pass) {
    const float before = fs.clockSec;
    advanceClock(fake, fs);
    // 1.2 is not representable next to 28740: each pass adds 614/512 s.
    ASSERT_EQ(fs.clockSec - before, 1.19921875f) << "pass " << pass;
    if (next < std::size(shown) && shown[next].first == pass) {
      EXPECT_EQ(fake.screen.text(0, 67, 6), shown[next].second) << "pass " << pass;
      ++next;
    }
  }
  EXPECT_EQ(next, std::size(shown));
  for (int c = 67; c < 73; ++c) EXPECT_TRUE(fake.screen.reverseAt(0, c));
  EXPECT_FALSE(fake.screen.reverseMode());
}

// A departure left standing with the brakes set runs on for ever. Its 1.2 s
// step adds 307/256 s while the clock is below 65,536 s, and 154/128 s once
// the coarser floats above it are reached, so the clock then gains on the
// seconds shown.
TEST(Clock, DepartureStepGrowsOnceTheClockPasses65536Seconds) {
  FakeConsole fake;
  FlightState fs;
  fs.clockSec = 65530;
  fs.clockStep = 1.2f;
  struct Pass {
    float added;
    const char* shown;
  };
  const Pass passes[] = {
      {1.19921875f, "181211"},
      {1.19921875f, "181212"},
      {1.19921875f, "181213"},
      {1.19921875f, "181214"},
      {1.19921875f, "181215"},
      // 65535.996 + 1.2 = 65537.196, rounded to the 1/128 s grid of the
      // numbers above 65,536.
      {1.19921875f, "181217"},
      {1.203125f, "181218"},
      {1.203125f, "181219"},
      {1.203125f, "181220"},
  };
  for (const Pass& p : passes) {
    const float before = fs.clockSec;
    advanceClock(fake, fs);
    EXPECT_EQ(fs.clockSec - before, p.added) << "from " << before;
    EXPECT_EQ(fake.screen.text(0, 67, 6), p.shown) << "from " << before;
  }
}

TEST(Clock, FlightClockFirstPass) {
  FakeConsole fake;
  FlightState fs;
  fs.clockSec = 28920;
  fs.clockStep = 3;
  advanceClock(fake, fs);
  EXPECT_EQ(fs.clockSec, 28923.0f);
  EXPECT_EQ(fake.screen.text(0, 67, 6), " 80203");
}

}  // namespace
}  // namespace flightsim
