#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "protocol/Protocol.h"
#include "web/BrowserConsole.h"

namespace flightsim {
namespace {

// The page's console on a simulated clock: keys arrive at given times, a
// wait ends at its deadline or at the next key, whichever is first.
class ClockedConsole final : public BrowserConsole {
 public:
  explicit ClockedConsole(double pace) : BrowserConsole(pace) {}

  std::vector<std::pair<double, PageKey>> arrivals;  // in time order
  double clock = 1000;
  int presented = 0;
  int waits = 0;

 protected:
  double now() override { return clock; }
  void waitUntil(double deadline) override {
    ++waits;
    if (!arrivals.empty() && arrivals.front().first <= deadline) {
      clock = std::max(clock, arrivals.front().first);
      press(arrivals.front().second);
      arrivals.erase(arrivals.begin());
      return;
    }
    // Nothing will ever come: the test would hang, so it stops the run.
    if (std::isinf(deadline)) {
      stop(99);
      return;
    }
    clock = std::max(clock, deadline);
  }
  void present() override { ++presented; }
};

PageKey ch(char c, bool repeat = false) {
  return {PageKey::Kind::character, c, repeat};
}

TEST(BrowserConsole, PacesEachPassAndTakesTheKeyTypedDuringIt) {
  ClockedConsole con(0.5);
  EXPECT_EQ(con.readKey(), "");
  EXPECT_EQ(con.clock, 1500);
  // A key typed early in the pass waits for the pass's end, then acts.
  con.arrivals = {{1600, ch('F')}};
  EXPECT_EQ(con.readKey(), "F");
  EXPECT_EQ(con.clock, 2000);
  EXPECT_EQ(con.keyReads(), 2u);
  EXPECT_EQ(con.presented, 2);
}

TEST(BrowserConsole, AHeldKeyActsOncePerPassAndTwoPressesTwice) {
  ClockedConsole con(0.5);
  con.press(ch('8'));
  con.press(ch('8', true));
  con.press(ch('8', true));
  con.press(ch('S'));
  con.press(ch('S'));
  EXPECT_EQ(con.readKey(), "8");
  EXPECT_EQ(con.readKey(), "S");
  EXPECT_EQ(con.readKey(), "S");
  EXPECT_EQ(con.readKey(), "");
}

TEST(BrowserConsole, APromptTakesEveryRepeatAndLeavesTheRestForPasses) {
  ClockedConsole con(0.5);
  con.press(ch('1'));
  con.press(ch('1', true));
  con.press(ch('2'));
  con.press({PageKey::Kind::backspace, 8, false});
  con.press(ch('5'));
  con.press({PageKey::Kind::enter, 13, false});
  con.press(ch('W'));
  const auto typed = con.readNumber("FREQ? ", 7);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->text, "115");
  EXPECT_EQ(typed->value, 115.0f);
  EXPECT_EQ(con.screen().text(0), "FREQ? 115");
  EXPECT_EQ(con.readKey(), "W");
}

TEST(BrowserConsole, EscapeCancelsAPromptAndAPromptWaitsForItsKeys) {
  ClockedConsole con(0.5);
  con.arrivals = {{5000, ch('7')}, {9000, {PageKey::Kind::escape, 27, false}}};
  EXPECT_FALSE(con.readNumber("RADIAL? ", 3));
  EXPECT_EQ(con.clock, 9000);
  EXPECT_EQ(con.interruption(), 0);
}

TEST(BrowserConsole, PausesWaitTheirStepsOnlyWhenPaced) {
  ClockedConsole paced(0.5);
  paced.pause(7000);
  EXPECT_EQ(paced.clock, 8000);
  ClockedConsole backToBack(0);
  backToBack.pause(7000);
  EXPECT_EQ(backToBack.clock, 1000);
  EXPECT_EQ(backToBack.waits, 0);
  // Back to back passes still take the keys typed so far.
  backToBack.arrivals = {{1000, ch('B')}};
  EXPECT_EQ(backToBack.readKey(), "B");
}

TEST(BrowserConsole, AStoppedRunReadsNothingMore) {
  ClockedConsole con(0.5);
  con.press(ch('F'));
  con.stop(3);
  EXPECT_EQ(con.readKey(), "");
  EXPECT_FALSE(con.readNumber("FREQ? ", 7));
  EXPECT_EQ(con.interruption(), 3);
  con.stop(130);
  EXPECT_EQ(con.interruption(), 3);
}

TEST(BrowserConsole, AFloodOfKeysBuildsNoLongBacklog) {
  ClockedConsole con(0);
  for (int i = 0; i < 1000; ++i) con.press(ch(i % 2 ? 'L' : 'W'));
  int keys = 0;
  while (!con.readKey().empty()) ++keys;
  EXPECT_EQ(keys, 64);
}

TEST(BrowserConsole, TheFrameCarriesReverseVideoAndTheLineGlyphs) {
  ClockedConsole con(0);
  std::string bytes = "A";
  bytes += revOn;
  bytes += "B";
  bytes += revOff;
  bytes += static_cast<char>(0xC4);  // a horizontal line, code page 437
  con.write(bytes);
  const auto& f = con.frame();
  EXPECT_EQ(f[0], 'A');
  EXPECT_EQ(f[1], 'B' | BrowserConsole::reverseBit);
  EXPECT_EQ(f[2], 0x2500);
  EXPECT_EQ(f[3], ' ');
  EXPECT_EQ(con.streamLength(), bytes.size());
}

}  // namespace
}  // namespace flightsim
