// The daily challenge's seed: the date alone decides it.
#include "recorder/Challenge.h"

#include <gtest/gtest.h>

namespace flightsim {
namespace {

StartTime at(int day, int hour, int offsetMinutes) {
  StartTime t;
  t.year = 2026;
  t.month = 12;
  t.day = day;
  t.hour = hour;
  t.offsetMinutes = offsetMinutes;
  return t;
}

TEST(Challenge, OneSeedAUtcDayTheSameForEveryone) {
  // 2026-12-26 in UTC, seen from three time zones.
  const std::uint64_t day = challengeSeedAt(at(26, 0, 0).epochSeconds());
  EXPECT_EQ(challengeSeedAt(at(26, 23, 0).epochSeconds()), day);
  EXPECT_EQ(challengeSeedAt(at(26, 18, -300).epochSeconds()), day);  // 23:00 UTC
  EXPECT_EQ(challengeSeedAt(at(27, 0, 120).epochSeconds()), day);    // 22:00 UTC
  EXPECT_NE(challengeSeedAt(at(27, 0, 0).epochSeconds()), day);
  EXPECT_NE(challengeSeedAt(at(25, 23, 0).epochSeconds()), day);
  // Old challenges are recognised only while the mixing stays as it is.
  EXPECT_EQ(challengeSeed(0), 16294208416658607535ull);
  EXPECT_EQ(challengeSeedAt(-1), challengeSeed(-1));
}

TEST(Challenge, AFlightFromTheBriefingWithTheSeedOfItsDay) {
  FlightHeader h;
  h.date = at(26, 10, 60);
  h.seed = challengeSeedAt(h.date->epochSeconds());
  EXPECT_TRUE(isChallengeFlight(h));
  FlightHeader other = h;
  other.seed += 1;
  EXPECT_FALSE(isChallengeFlight(other));
  other = h;
  other.date = at(27, 10, 60);
  EXPECT_FALSE(isChallengeFlight(other));
  other = h;
  other.date.reset();
  EXPECT_FALSE(isChallengeFlight(other));
  other = h;
  other.start = StartPoint::demo;
  EXPECT_FALSE(isChallengeFlight(other));
}

}  // namespace
}  // namespace flightsim
