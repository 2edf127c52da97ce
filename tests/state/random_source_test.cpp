/*
 * Checks the range, average, repetition and seeding of SeededRandom. randomNext moves the sequence
 * on, while randomLast gives the latest number again, or a starting value before the first draw.
 * The same seed must give the same starting value and the same draws.
 */
#include <gtest/gtest.h>

#include <vector>

#include "state/RandomSource.h"

namespace flightsim {
namespace {

TEST(RandomSource, NumbersLieInZeroToOneAndNeverReachOne) {
  SeededRandom r(12345);
  float lo = 1, hi = 0;
  double sum = 0;
  const int n = 1000000;
  for (int i = 0; i < n; ++i) {
    const float u = r.randomNext();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    lo = std::min(lo, u);
    hi = std::max(hi, u);
    sum += u;
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  // The average of a million even draws strays by about 0.0003, so 0.005 leaves wide room.
  EXPECT_NEAR(sum / n, 0.5, 0.005);
}

TEST(RandomSource, LastRepeatsWithoutDrawingAndIsDefinedBeforeAnyDraw) {
  SeededRandom r(7);
  const float start = r.randomLast();
  EXPECT_GE(start, 0.0f);
  EXPECT_LT(start, 1.0f);
  EXPECT_EQ(r.randomLast(), start);
  const float u = r.randomNext();
  EXPECT_EQ(r.randomLast(), u);
  EXPECT_EQ(r.randomLast(), u);
  // Repeating the last number did not advance the sequence.
  SeededRandom twin(7);
  // The twin never called randomLast, yet its first draw is the same.
  EXPECT_EQ(twin.randomNext(), u);
}

TEST(RandomSource, SameSeedSameSequenceOtherSeedOtherSequence) {
  SeededRandom a(42), b(42), c(43);
  EXPECT_EQ(a.randomLast(), b.randomLast());
  std::vector<float> sa, sc;
  for (int i = 0; i < 100; ++i) {
    const float u = a.randomNext();
    ASSERT_EQ(u, b.randomNext()) << i;
    sa.push_back(u);
    sc.push_back(c.randomNext());
  }
  EXPECT_NE(sa, sc);
}

TEST(RandomSource, StartingValuesGoToBothSides) {
  // driftSign comes from the starting value, so seeds must cover both halves.
  int low = 0;
  for (std::uint64_t seed = 0; seed < 200; ++seed)
    if (SeededRandom(seed).randomLast() < 0.5f) ++low;
  // About 100 of 200 are expected, give or take 7.
  EXPECT_GT(low, 60);
  EXPECT_LT(low, 140);
}

}  // namespace
}  // namespace flightsim
