// The host's own keys in the real binary in a real terminal: under each
// card the clock stands still and afterwards the picture is as it was; the
// time compression doubles the passes per second; Escape then N goes on and
// Escape then Y ends the run with status 3 and the terminal restored.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/TmuxPane.h"

namespace flightsim::apptest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool shows(TmuxPane& pane, const std::string& text) {
  return pane.text().find(text) != std::string::npos;
}

std::string clock(TmuxPane& pane) {
  return pane.at(0, 67, 6);
}

// The clock readout in seconds of the day (75901 is 07:59:01).
int clockSeconds(TmuxPane& pane) {
  const int v = std::atoi(clock(pane).c_str());
  return v / 10000 * 3600 + v / 100 % 100 * 60 + v % 100;
}

// Everything a player sees: the characters, reverse video and the cursor.
struct Picture {
  std::string text;
  std::vector<std::string> reverse;
  std::string cursor;
  bool operator==(const Picture&) const = default;
};

// Plain blanks at the end of a row look the same whether or not they were
// ever written; tmux tells them apart, so they are dropped.
Picture look(TmuxPane& pane) {
  std::vector<std::string> reverse = pane.reverseMap();
  for (std::string& row : reverse) row.erase(row.find_last_not_of('.') + 1);
  return {pane.text(), reverse, pane.format("#{cursor_flag} #{cursor_x},#{cursor_y}")};
}

// The picture of a pass just begun, once two looks agree.
Picture freshPicture(TmuxPane& pane) {
  const std::string was = clock(pane);
  EXPECT_TRUE(waitFor([&] { return clock(pane) != was; })) << pane.text();
  Picture p = look(pane);
  for (Picture again = look(pane); !(again == p); again = look(pane)) p = again;
  return p;
}

// Passes per second over a few seconds, from the simulated time the clock
// readout moved on by (1.2 seconds a departure pass).
double passesPerSecond(TmuxPane& pane, std::chrono::milliseconds span) {
  const auto t0 = Clock::now();
  const int c0 = clockSeconds(pane);
  std::this_thread::sleep_for(span);
  const int c1 = clockSeconds(pane);
  const std::chrono::duration<double> real = Clock::now() - t0;
  return (c1 - c0) / 1.2 / real.count();
}

const std::string question = "QUIT THE FLIGHT? (Y/N)";

// At 80x24 nothing is added to the picture. Each card stays up longer than
// a pass of 2 s; the clock stays where it was, and the picture after the
// card is the picture before it, cell for cell. The run then goes on.
TEST(HostKeys, TheClockStandsStillUnderEachCardAndThePictureComesBack) {
  TmuxPane pane(80, 24);
  pane.start(keepingModes(pane, "--pace 2 --seed 7"));
  ASSERT_TRUE(waitFor([&] { return pane.at(0, 3, 4) == "FUEL" && clock(pane) != "      "; }))
      << pane.text();
  EXPECT_FALSE(shows(pane, "ESC QUIT")) << pane.text();
  struct Case {
    const char* key;  // typed, or a tmux key name for press
    bool named;
    const char* card;
    const char* reply;
  };
  const Case cases[] = {
      {"?", false, "DEPARTURE KEYS", "x"},
      {"P", false, "PRESS P TO GO ON", "P"},
      {"Escape", true, "QUIT THE FLIGHT? (Y/N)", "n"},
  };
  for (const Case& c : cases) {
    const Picture before = freshPicture(pane);
    const std::string clockBefore = clock(pane);
    if (c.named)
      pane.press(c.key);
    else
      pane.type(c.key);
    ASSERT_TRUE(waitFor([&] { return shows(pane, c.card); })) << c.key << "\n" << pane.text();
    std::this_thread::sleep_for(2500ms);
    EXPECT_TRUE(shows(pane, c.card)) << c.key;
    EXPECT_EQ(clock(pane), clockBefore) << c.key;
    pane.type(c.reply);
    ASSERT_TRUE(waitFor([&] { return !shows(pane, c.card); })) << c.key << "\n" << pane.text();
    const Picture after = look(pane);
    EXPECT_EQ(after.text, before.text) << c.key;
    EXPECT_EQ(after.reverse, before.reverse) << c.key;
    EXPECT_EQ(after.cursor, before.cursor) << c.key;
    // And then the passes go on.
    const std::string stood = clock(pane);
    EXPECT_TRUE(waitFor([&] { return clock(pane) != stood; }, 10s)) << c.key;
  }
  pane.press("Escape");
  ASSERT_TRUE(waitFor([&] { return shows(pane, question); })) << pane.text();
  pane.type("y");
  EXPECT_EQ(exitStatus(pane), "EXIT=3\n");
  expectTerminalRestored(pane);
  expectSaneModes(readFile(pane.file("stty")));
  EXPECT_FALSE(shows(pane, "FUEL")) << "the main screen is back\n" << pane.text();
}

// A spare row under the picture shows the host's keys and the time
// compression; at x2 the passes come twice as often as at x1, and the
// compression goes no further than x8 and back no further than x1.
TEST(HostKeys, TimeCompressionDoublesThePassesPerSecond) {
  TmuxPane pane(80, 25);
  pane.start(keepingModes(pane, "--pace 0.3 --seed 7"));
  ASSERT_TRUE(waitFor([&] { return pane.at(0, 3, 4) == "FUEL" && clock(pane) != "      "; }))
      << pane.text();
  const std::string hint = "? KEYS  P PAUSE  ESC QUIT  + - TIME x";
  const auto hintShows = [&](int factor) {
    return pane.at(24, 80 - static_cast<int>(hint.size()) - 1, static_cast<int>(hint.size()) + 1) ==
           hint + std::to_string(factor);
  };
  ASSERT_TRUE(waitFor([&] { return hintShows(1); })) << pane.text();
  const double x1 = passesPerSecond(pane, 4s);
  pane.type("+");
  ASSERT_TRUE(waitFor([&] { return hintShows(2); })) << pane.text();
  const double x2 = passesPerSecond(pane, 4s);
  EXPECT_GT(x1, 1.5);  // about 3.3 a second at a pace of 0.3 s
  EXPECT_GE(x2 / x1, 1.5) << x1 << " and " << x2 << " passes a second";
  EXPECT_LE(x2 / x1, 2.5) << x1 << " and " << x2 << " passes a second";

  // One press at a time: a key again at once would be the keyboard's repeat.
  for (int factor : {4, 8}) {
    pane.type("+");
    ASSERT_TRUE(waitFor([&] { return hintShows(factor); })) << pane.text();
  }
  pane.type("+");
  std::this_thread::sleep_for(600ms);
  EXPECT_TRUE(hintShows(8)) << pane.text();
  for (int factor : {4, 2, 1}) {
    pane.type("-");
    ASSERT_TRUE(waitFor([&] { return hintShows(factor); })) << pane.text();
  }
  pane.type("-");
  std::this_thread::sleep_for(600ms);
  EXPECT_TRUE(hintShows(1)) << pane.text();

  pane.press("Escape");
  ASSERT_TRUE(waitFor([&] { return shows(pane, question); })) << pane.text();
  pane.type("Y");
  EXPECT_EQ(exitStatus(pane), "EXIT=3\n");
  expectTerminalRestored(pane);
  expectSaneModes(readFile(pane.file("stty")));
}

}  // namespace
}  // namespace flightsim::apptest
