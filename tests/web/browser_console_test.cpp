#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "hostkeys/HostCards.h"
#include "protocol/Protocol.h"
#include "state/ExitStatus.h"
#include "web/BrowserConsole.h"

namespace flightsim {
namespace {

// The page's console on a simulated clock: keys arrive at given times, a
// wait ends at its deadline or at the next key, whichever is first.
class ClockedConsole final : public BrowserConsole {
 public:
  explicit ClockedConsole(double pace) : BrowserConsole(pace) {}

  std::vector<std::pair<double, KeyEvent>> arrivals;  // in time order
  double clock = 1000;
  int presented = 0;
  int waits = 0;
  // Each frame drawn while a card was up, as text (line glyphs as #).
  std::vector<std::string> cardRows;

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
  void present() override {
    ++presented;
    if (!cardUp()) return;
    std::string text;
    const Frame& f = frame();
    for (int r = 0; r < ScreenModel::rows; ++r) {
      std::string row;
      for (int c = 0; c < ScreenModel::columns; ++c) {
        const std::uint16_t u = f[static_cast<std::size_t>(r * ScreenModel::columns + c)] &
                                static_cast<std::uint16_t>(~reverseBit);
        row += u < 128 ? static_cast<char>(u) : '#';
      }
      text += row + "\n";
    }
    cardRows.push_back(text);
  }
};

KeyEvent ch(char c) {
  return {KeyEvent::Kind::character, c};
}
KeyEvent kind(KeyEvent::Kind k) {
  return {k, 0};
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
  // The keyboard repeats a held key every 40 ms: one press.
  con.arrivals = {{1100, ch('8')}, {1140, ch('8')}, {1180, ch('8')}};
  EXPECT_EQ(con.readKey(), "8");
  EXPECT_EQ(con.readKey(), "");
  // Pressed again by hand, 200 ms apart: two presses, one a pass.
  con.arrivals = {{2100, ch('S')}, {2300, ch('S')}};
  EXPECT_EQ(con.readKey(), "S");
  EXPECT_EQ(con.readKey(), "S");
  EXPECT_EQ(con.readKey(), "");
}

TEST(BrowserConsole, APromptTakesEveryRepeatAndLeavesTheRestForPasses) {
  ClockedConsole con(0.5);
  con.arrivals = {{1100, ch('1')}, {1130, ch('1')},
                  {1300, ch('2')}, {1500, kind(KeyEvent::Kind::backspace)},
                  {1700, ch('5')}, {1900, kind(KeyEvent::Kind::enter)},
                  {2100, ch('W')}};
  const auto typed = con.readNumber("FREQ? ", 7);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->text, "115");
  EXPECT_EQ(typed->value, 115.0f);
  EXPECT_EQ(con.screen().text(0), "FREQ? 115");
  EXPECT_EQ(con.readKey(), "W");
}

TEST(BrowserConsole, EscapeCancelsAPromptAndAPromptWaitsForItsKeys) {
  ClockedConsole con(0.5);
  con.arrivals = {{5000, ch('7')}, {9000, kind(KeyEvent::Kind::escape)}};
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

TEST(BrowserConsole, TheKeyCardStandsOutsideThePassAndTheGameNeverSeesItsKeys) {
  ClockedConsole con(0.5);
  EXPECT_EQ(con.readKey(), "");  // the pass from 1000 to 1500
  // ? at 1600 puts the card up; any key (here an F) takes it away at 4600,
  // three seconds that are no pass's: the pass ends at 2000 + 3000.
  con.arrivals = {{1600, ch('?')}, {4600, ch('F')}, {4700, ch('L')}};
  EXPECT_EQ(con.readKey(), "L");
  EXPECT_EQ(con.clock, 5000);
  ASSERT_FALSE(con.cardRows.empty());
  EXPECT_NE(con.cardRows.front().find("THIS CARD"), std::string::npos) << con.cardRows.front();
  EXPECT_FALSE(con.cardUp());
}

TEST(BrowserConsole, EscapeAndYesQuitEscapeAndNoFliesOn) {
  struct Case {
    const char* name;
    char answer;
    int interruption;
  };
  for (const Case& c : {Case{"yes", 'y', exitstatus::quit}, Case{"no", 'n', 0}}) {
    ClockedConsole con(0.5);
    con.arrivals = {{1100, kind(KeyEvent::Kind::escape)}, {1400, ch(c.answer)}};
    con.readKey();
    EXPECT_EQ(con.interruption(), c.interruption) << c.name;
    EXPECT_FALSE(con.cardUp()) << c.name;
  }
}

TEST(BrowserConsole, PauseHoldsThePassUntilPAgainAndTimeCompressionShortensIt) {
  ClockedConsole con(0.5);
  con.arrivals = {{1100, ch('P')}, {1200, ch('W')}, {9100, ch('p')}};
  EXPECT_EQ(con.readKey(), "");
  EXPECT_EQ(con.clock, 9500);  // 8 s paused; the W was the pause's, not the game's
  con.arrivals = {{9600, ch('+')}};
  EXPECT_EQ(con.readKey(), "");
  EXPECT_EQ(con.timeCompression(), 2);
  const double before = con.clock;
  con.readKey();
  EXPECT_EQ(con.clock - before, 250);
  EXPECT_NE(con.hint().find("TIME x2"), std::string::npos) << con.hint();
}

// A replay's keys as the terminal host has them: one ends the pass at once
// and never reaches the game, the slow motion lengthens the pass, a pause
// asked for comes at the next key read, and off they are the game's.
TEST(BrowserConsole, AReplaysKeysEndThePassAndSlowMotionLengthensIt) {
  ClockedConsole con(0.5);
  con.useReplayKeys(true);
  EXPECT_EQ(con.readKey(), "");  // the pass from 1000 to 1500
  con.arrivals = {{1600, ch(',')}, {1700, ch('W')}};
  EXPECT_EQ(con.readKey(), "");
  EXPECT_EQ(con.clock, 1600);
  EXPECT_EQ(con.takeReplayKey(), ',');
  EXPECT_FALSE(con.takeReplayKey());
  EXPECT_EQ(con.readKey(), "W");
  EXPECT_EQ(con.clock, 2500);
  const std::uint64_t version = con.hintVersion();
  con.arrivals = {{2600, ch('-')}};
  con.readKey();
  EXPECT_EQ(con.slowdown(), 2);
  EXPECT_NE(con.hintVersion(), version);
  EXPECT_EQ(con.hint(), replayRow("", 1, 2));
  const double before = con.clock;
  con.readKey();
  EXPECT_EQ(con.clock - before, 1000);
  con.pauseAtNextPass();
  con.arrivals = {{9000, ch('P')}};
  con.readKey();
  ASSERT_FALSE(con.cardRows.empty());
  EXPECT_NE(con.cardRows.front().find("PAUSED"), std::string::npos) << con.cardRows.front();
  EXPECT_FALSE(con.cardUp());
  con.useReplayKeys(false);
  EXPECT_EQ(con.slowdown(), 1);
  con.arrivals = {{con.clock + 100, ch(',')}};
  EXPECT_EQ(con.readKey(), ",");
}

// Paused in a replay, a game key ends the pause and is the key of the pass
// on screen at once; the pass after it has its whole period. Out of a
// replay the key does nothing in the pause, and P goes on.
TEST(BrowserConsole, AGameKeyInAReplaysPauseIsThePassesKeyAtOnce) {
  ClockedConsole con(0.5);
  con.useReplayKeys(true);
  con.pauseAtNextPass();
  con.arrivals = {{5000, ch('W')}, {5100, ch('x')}};
  EXPECT_EQ(con.readKey(), "W");
  EXPECT_EQ(con.clock, 5000);
  EXPECT_FALSE(con.cardUp());
  EXPECT_FALSE(con.takeReplayKey());
  EXPECT_EQ(con.readKey(), "x");
  EXPECT_EQ(con.clock, 5500);

  ClockedConsole flight(0.5);
  flight.pauseAtNextPass();
  flight.arrivals = {{5000, ch('W')}, {6000, ch('P')}};
  EXPECT_EQ(flight.readKey(), "");
  EXPECT_EQ(flight.clock, 6500);
  EXPECT_EQ(flight.interruption(), 0);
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
