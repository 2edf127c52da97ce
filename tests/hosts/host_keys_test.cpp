// The host's own keys between the passes: the key card, the pause, the
// question before quitting and the time compression. They never reach the
// game, and nothing of the game moves while a card is up.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "departure/DepartureStart.h"
#include "flight/FlightStart.h"
#include "flight/NavDatabase.h"
#include "hostkeys/HostCards.h"
#include "hosts/PipeHost.h"
#include "program/Program.h"
#include "sim/Sim.h"
#include "state/ExitStatus.h"
#include "state/RandomSource.h"
#include "support/FakeConsole.h"

namespace flightsim {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::CardAnswers;
using testing::PipeHost;

// The first difference between two pictures (cells, reverse video, the
// cursor and the video mode), or "".
std::string difference(const ScreenModel& a, const ScreenModel& b) {
  for (int r = 0; r < ScreenModel::rows; ++r)
    for (int c = 0; c < ScreenModel::columns; ++c)
      if (!(a.cell(r, c) == b.cell(r, c)))
        return "cell " + std::to_string(r) + "," + std::to_string(c) + ": '" + a.text(r, c, 1) +
               "' against '" + b.text(r, c, 1) + "'";
  if (a.cursorRow() != b.cursorRow() || a.cursorColumn() != b.cursorColumn()) return "the cursor";
  if (a.cursorVisible() != b.cursorVisible()) return "the cursor's visibility";
  if (a.reverseMode() != b.reverseMode()) return "the video mode";
  return "";
}

bool hasText(const std::string& card, std::string_view text) {
  return card.find(text) != std::string::npos;
}

class HostKeysTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe(fds_), 0); }
  void TearDown() override {
    for (int fd : fds_) ::close(fd);
  }
  void type(std::string_view bytes) {
    ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  int keys() const { return fds_[0]; }
  int writeEnd() const { return fds_[1]; }

 private:
  int fds_[2] = {-1, -1};
};

// Between passes each host key acts in the order typed and is gone; the key
// that answers a card is the card's, not the game's.
TEST_F(HostKeysTest, HostKeysActBetweenPassesAndNeverReachTheGame) {
  struct Case {
    const char* what;
    std::string typed;
    std::vector<std::string> replies;  // typed at each card as it goes up
    std::string gameKeys;              // what the passes got, in order
    std::vector<std::string> cards;    // a text of each card that went up
  };
  const Case cases[] = {
      {"? shows the key card; the key that takes it away is no pass's",
       "b?",
       {"xf"},
       "bf",
       {"DEPARTURE KEYS"}},
      {"F1 shows it too, and Enter takes it away", "\x1bOP", {"\r"}, "", {"ANY KEY GOES ON"}},
      {"a host key that answers a card only takes it away", "?", {"P"}, "", {"DEPARTURE KEYS"}},
      {"a key typed ahead of the card takes it away at once", "?xs", {}, "s", {"DEPARTURE KEYS"}},
      {"P pauses, and only P or p goes on", "P", {"ab?+p"}, "", {"PAUSED"}},
      {"Escape asks, and anything but Y goes on", "\x1b", {"n"}, "", {"QUIT THE FLIGHT? (Y/N)"}},
      {"Escape in the pause asks, and N goes back to the pause",
       "p",
       {"\x1b", "N", "P"},
       "",
       {"PRESS P TO GO ON", "QUIT THE FLIGHT? (Y/N)", "PAUSED"}},
      {"Enter and Backspace between passes are no pass's", "\r\x7fw", {}, "w", {}},
  };
  for (const Case& c : cases) {
    PipeHost host(keys(), 0.01);
    std::string seen;
    {
      CardAnswers answers(host, writeEnd(), c.replies, 50ms);
      type(c.typed);
      // Passes of 10 ms until every card has gone up and the keys have come
      // (4 s at most), then a few more.
      for (int pass = 0; pass < 400; ++pass) {
        seen += host.readKey();
        if (host.cardsShown().size() >= c.cards.size() && seen.size() >= c.gameKeys.size()) break;
      }
      for (int pass = 0; pass < 5; ++pass) seen += host.readKey();
    }
    EXPECT_EQ(seen, c.gameKeys) << c.what;
    const std::vector<std::string> shown = host.cardsShown();
    ASSERT_EQ(shown.size(), c.cards.size()) << c.what;
    for (std::size_t i = 0; i < shown.size(); ++i)
      EXPECT_TRUE(hasText(shown[i], c.cards[i])) << c.what << ": card " << i << "\n" << shown[i];
    EXPECT_EQ(host.interruption(), 0) << c.what;
    EXPECT_EQ(host.timeCompression(), 1) << c.what;
    // Every card is gone again.
    EXPECT_EQ(host.last().card, "") << c.what;
  }
}

TEST_F(HostKeysTest, EscapeThenYStopsTheRunWithItsOwnStatus) {
  struct Case {
    const char* what;
    std::string typed;
    std::vector<std::string> replies;
  };
  const Case cases[] = {
      {"Y", "\x1b", {"Y"}},
      {"y", "\x1b", {"y"}},
      {"from the pause", "P", {"\x1b", "y"}},
  };
  for (const Case& c : cases) {
    PipeHost host(keys(), 0.01);
    std::string seen;
    {
      CardAnswers answers(host, writeEnd(), c.replies, 20ms);
      type(c.typed);
      for (int pass = 0; pass < 400 && host.interruption() == 0; ++pass) seen += host.readKey();
    }
    EXPECT_EQ(host.interruption(), exitstatus::quit) << c.what;
    EXPECT_EQ(seen, "") << c.what;
    EXPECT_EQ(host.readKey(), "") << c.what;
    // The picture is back before the run ends, as every other stop leaves it.
    EXPECT_EQ(host.last().card, "") << c.what;
  }
}

// + and - double and halve the speed, one step a press, within x1 and x8.
TEST_F(HostKeysTest, TimeCompressionStepsWithinX1AndX8) {
  PipeHost host(keys(), 0.02);
  // Letters between them keep the presses apart (the same key again at
  // once would be the keyboard's repeat of one press).
  type("+a+b+c+d-e-f-g-h+i");
  std::string factors;
  for (int pass = 0; pass < 9; ++pass) {
    const std::string key = host.readKey();
    factors += key + std::to_string(host.timeCompression()) + " ";
  }
  EXPECT_EQ(factors, "a2 b4 c8 d8 e4 f2 g1 h1 i2 ");
}

// A replay's keys act at the host, in the order typed, and never reach the
// game: a pass with one waiting ends with no key, and the game's key typed
// after it stays for the next pass. Without them on they are the game's.
TEST_F(HostKeysTest, ReplayKeysStayAtTheHostInOrder) {
  {
    PipeHost host(keys(), 0.01);
    host.useReplayKeys(true);
    type(",.<>[]a");
    std::string replay;
    std::string game;
    for (int pass = 0; pass < 400 && game.empty(); ++pass) {
      game += host.readKey();
      while (const auto k = host.takeReplayKey()) replay += *k;
    }
    EXPECT_EQ(replay, ",.<>[]");
    EXPECT_EQ(game, "a");
    // Off after a take-over: they are the game's again.
    host.useReplayKeys(false);
    type(",");
    std::string after;
    for (int pass = 0; pass < 400 && after.empty(); ++pass) after += host.readKey();
    EXPECT_EQ(after, ",");
    EXPECT_FALSE(host.takeReplayKey());
  }
  PipeHost plain(keys(), 0.01);
  type("]");
  std::string seen;
  for (int pass = 0; pass < 400 && seen.empty(); ++pass) seen += plain.readKey();
  EXPECT_EQ(seen, "]");
}

// Paused, a replay key ends the pause for the replay to go elsewhere, and
// the pass after pauses again; P then goes on.
TEST_F(HostKeysTest, AReplayKeyInThePauseLeavesTheReplayPaused) {
  PipeHost host(keys(), 0.01);
  host.useReplayKeys(true);
  host.pauseAtNextPass();
  {
    CardAnswers answers(host, writeEnd(), {",", "P"}, 50ms);
    EXPECT_EQ(host.readKey(), "");
    EXPECT_EQ(host.takeReplayKey(), ',');
    EXPECT_EQ(host.readKey(), "");
    EXPECT_FALSE(host.takeReplayKey());
  }
  const std::vector<std::string> shown = host.cardsShown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(hasText(shown[0], "PAUSED"));
  EXPECT_TRUE(hasText(shown[1], "PAUSED"));
  EXPECT_EQ(host.last().card, "");
}

// Paused in a replay, a game key ends the pause and is the key of the pass
// on screen: readKey returns it at once, with none of the pass's period
// left to wait (a period here is far longer than that), whether the pause
// was asked for or typed. A P typed with the key would end a pause the key
// left up; here it stays unread.
// Out of a replay the key does nothing in the pause and P goes on.
TEST_F(HostKeysTest, AGameKeyInAReplaysPauseIsReadAtOnce) {
  constexpr double longPace = 10.0;
  {
    PipeHost host(keys(), longPace);
    host.useReplayKeys(true);
    host.pauseAtNextPass();
    const auto start = Clock::now();
    {
      CardAnswers answers(host, writeEnd(), {"7P"}, 20ms);
      EXPECT_EQ(host.readKey(), "7");
    }
    EXPECT_LT(Clock::now() - start, 5s);
    EXPECT_EQ(host.cardsShown().size(), 1u);
    EXPECT_EQ(host.last().card, "");
  }
  {
    PipeHost host(keys(), longPace);
    host.useReplayKeys(true);
    type("P");
    const auto start = Clock::now();
    {
      // An arrow, as the digit it acts as.
      CardAnswers answers(host, writeEnd(), {"\x1b[AP"}, 20ms);
      EXPECT_EQ(host.readKey(), "8");
    }
    EXPECT_LT(Clock::now() - start, 5s);
    EXPECT_EQ(host.cardsShown().size(), 1u);
  }
  {
    PipeHost host(keys(), 0.01);
    host.pauseAtNextPass();
    {
      CardAnswers answers(host, writeEnd(), {"aP"}, 20ms);
      EXPECT_EQ(host.readKey(), "");
    }
    EXPECT_EQ(host.cardsShown().size(), 1u);
    type("b");
    EXPECT_EQ(host.readKey(), "b");
  }
}

// In a replay - goes below x1 to x1/2 and x1/4 and + comes back; the row
// shows it. The pass rate follows, measured in one run: a pass at x1/4
// lasts four of x1 and eight of x2.
TEST_F(HostKeysTest, ReplaySlowMotionStepsToAQuarterAndSlowsThePasses) {
  PipeHost host(keys(), 0.05);
  host.useReplayKeys(true);
  host.setCaption("REPLAY 1/9");
  type("-a-b-c+d");
  std::string steps;
  for (int pass = 0; pass < 4; ++pass) {
    steps += host.readKey();
    const std::string& row = host.hint();
    steps += row.substr(12, row.find(' ', 12) - 12) + " ";
  }
  EXPECT_EQ(steps, "ax1/2 bx1/4 cx1/4 dx1/2 ");
  EXPECT_TRUE(host.hint().starts_with("REPLAY 1/9  x1/2 ")) << host.hint();
  EXPECT_TRUE(host.hint().ends_with("? KEYS")) << host.hint();
  type("-");
  host.readKey();
  // The middle one of several passes: a pass is due a period after the one
  // before was due, so on a busy machine a late pass is followed by a short
  // one, and only the middle stays near the period asked for.
  const auto timed = [&host](int passes) {
    host.readKey();
    std::vector<double> lengths;
    auto start = Clock::now();
    for (int pass = 0; pass < passes; ++pass) {
      host.readKey();
      const auto end = Clock::now();
      lengths.push_back(std::chrono::duration<double>(end - start).count());
      start = end;
    }
    std::nth_element(lengths.begin(), lengths.begin() + passes / 2, lengths.end());
    return lengths[passes / 2];
  };
  const double quarter = timed(9);
  type("+");
  host.readKey();
  type("+");
  host.readKey();
  const double normal = timed(9);
  type("+");
  host.readKey();
  const double doubled = timed(9);
  // About as long as asked; the ratios with room for a busy machine.
  EXPECT_GE(quarter, 0.9 * 0.2);
  EXPECT_GE(normal, 0.9 * 0.05);
  EXPECT_GT(quarter / normal, 2.5) << quarter << " s against " << normal << " s";
  EXPECT_GT(quarter / doubled, 4.0) << quarter << " s against " << doubled << " s";
  // Off again, the game's compression starts at x1.
  host.useReplayKeys(false);
  type("-");
  host.readKey();
  EXPECT_EQ(host.timeCompression(), 1);
  EXPECT_EQ(host.hint(), hintRow("REPLAY 1/9", 1));
}

// The caption goes before the host's keys on the row under the picture,
// which follows the time compression too.
TEST_F(HostKeysTest, TheCaptionAndTheTimeCompressionShowOnTheHintRow) {
  PipeHost host(keys(), 0.01);
  EXPECT_EQ(host.hint(), hintRow("", 1));
  host.setCaption("AUTOPILOT: L");
  EXPECT_EQ(host.hint(), hintRow("AUTOPILOT: L", 1));
  type("+");
  host.readKey();
  EXPECT_EQ(host.hint(), hintRow("AUTOPILOT: L", 2));
  EXPECT_TRUE(host.hint().starts_with("AUTOPILOT: L ")) << host.hint();
  EXPECT_TRUE(host.hint().ends_with("TIME x2")) << host.hint();
  host.setCaption("");
  EXPECT_EQ(host.hint(), hintRow("", 2));
}

// The time compression shortens the real time of a pass, and only that:
// the briefing's pauses keep their length.
TEST_F(HostKeysTest, TimeCompressionShortensThePassesNotThePauses) {
  PipeHost host(keys(), 0.8);
  for (int step = 0; step < 3; ++step) {
    type("+");
    host.readKey();
  }
  ASSERT_EQ(host.timeCompression(), 8);
  host.readKey();
  const auto start = Clock::now();
  for (int pass = 0; pass < 8; ++pass) host.readKey();
  const auto passes = Clock::now() - start;
  EXPECT_GE(passes, 790ms);   // a tenth of a second each
  EXPECT_LT(passes, 3200ms);  // at x1 they take 6.4 s, at x2 3.2 s
  const auto pauseStart = Clock::now();
  host.pause(400);
  EXPECT_GE(Clock::now() - pauseStart, 400ms);
}

// The tests' variable divides the pauses only when it holds a whole
// divisor from 2 to 1000; anything else keeps the players' pauses.
TEST_F(HostKeysTest, OnlyAWholeDivisorInTheTestsVariableShortensThePauses) {
  const char* variable = "FLIGHTSIM_TESTS_ONLY_PAUSE_DIVISOR";
  struct Case {
    const char* value;  // nullptr: unset
    bool shortened;
  };
  const Case cases[] = {{nullptr, false}, {"10", true},   {"1000", true}, {"1", false},
                        {"0", false},     {"-10", false}, {"10x", false}, {"", false},
                        {"1001", false},  {"x", false}};
  for (const Case& c : cases) {
    if (c.value)
      ::setenv(variable, c.value, 1);
    else
      ::unsetenv(variable);
    PipeHost host(keys(), 0.01);
    const auto start = Clock::now();
    host.pause(300);
    const auto took = Clock::now() - start;
    const char* what = c.value ? c.value : "unset";
    if (c.shortened)
      EXPECT_LT(took, 250ms) << what;
    else
      EXPECT_GE(took, 300ms) << what;
  }
  ::unsetenv(variable);
}

// The key card of the flight lists the approaches of the navigation table:
// each frequency with its gate radial and final course in the column under
// it.
TEST_F(HostKeysTest, FlightKeyCardListsTheApproachesOfTheNavigationTable) {
  PipeHost host(keys(), 0.01);
  host.setApproaches(approachStations);
  SeededRandom random(3);
  Sim sim(host, random);
  flightStartUp(sim);
  {
    CardAnswers answers(host, writeEnd(), {"x"}, 20ms);
    type("?");
    host.readKey();
  }
  ASSERT_EQ(host.cardsShown().size(), 1u);
  const std::string card = host.cardsShown()[0];
  EXPECT_TRUE(hasText(card, "FLIGHT KEYS")) << card;
  EXPECT_TRUE(hasText(card, "TUNE THE VOR")) << card;
  std::vector<std::string> rows;
  for (std::size_t at = 0; at < card.size();) {
    const std::size_t end = card.find('\n', at);
    rows.push_back(card.substr(at, end - at));
    at = end + 1;
  }
  std::size_t freqRow = 0;
  while (freqRow < rows.size() && !hasText(rows[freqRow], "APPROACH FREQ")) ++freqRow;
  ASSERT_LT(freqRow + 2, rows.size()) << card;
  int approaches = 0;
  for (const NavStation& st : navDatabase) {
    if (st.navCourseA == 0 && st.navCourseB == 0) continue;
    ++approaches;
    char buf[16];
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, st.navFreq, std::chars_format::fixed, 1);
    ASSERT_EQ(ec, std::errc());
    const std::string freq(buf, end);
    const std::size_t col = rows[freqRow].find(freq);
    ASSERT_NE(col, std::string::npos) << freq << "\n" << card;
    char courses[2][8];
    std::snprintf(courses[0], 8, "%03d", static_cast<int>(st.navCourseA));
    std::snprintf(courses[1], 8, "%03d", static_cast<int>(st.navCourseB));
    // Right-aligned under the frequency.
    EXPECT_EQ(rows[freqRow + 1].substr(col + 2, 3), courses[0]) << freq << "\n" << card;
    EXPECT_EQ(rows[freqRow + 2].substr(col + 2, 3), courses[1]) << freq << "\n" << card;
  }
  EXPECT_EQ(approaches, 6);
  // The picture is the flight panel again, the game got nothing.
  EXPECT_EQ(host.last().card, "");
  EXPECT_EQ(host.readKey(), "");
}

// The whole program at pace 0, where a pass takes microseconds: while each
// card is up (a third of a second, time for thousands of passes) no pass
// runs, and the picture after it is the picture before it, cell for cell.
// Escape and Y end the program through the host's stop.
TEST_F(HostKeysTest, NoPassRunsUnderACardAndThePictureComesBackAsItWas) {
  PipeHost host(keys(), 0);
  SeededRandom random(7);
  Sim sim(host, random);
  // The host key typed after each card (and the first once the departure
  // is up), and the answer to each card.
  const std::vector<std::string> hostKeys = {"?", "\x1bOP", "P", "\x1b", "\x1b"};
  const std::vector<std::string> replies = {"x", "\r", "P", "n", "y"};
  const std::vector<std::string> cards = {"DEPARTURE KEYS", "DEPARTURE KEYS", "PAUSED",
                                          "QUIT THE FLIGHT? (Y/N)", "QUIT THE FLIGHT? (Y/N)"};
  std::string driverFailure;
  std::atomic<bool> over{false};
  std::thread driver([&] {
    for (std::size_t k = 0; k < hostKeys.size(); ++k) {
      // The departure's passes are running, with no card up: the count of
      // cards and the picture from one moment, so that a card that has just
      // gone up is not missed.
      const auto ready = [k](const std::vector<std::string>& shown, const PipeHost::Update& last,
                             int presents) {
        return shown.size() == k && presents > 20 && last.shown.text(0, 3, 4) == "FUEL" &&
               last.card.empty();
      };
      const auto deadline = Clock::now() + 15s;
      bool came = false;
      while (!came && !over && Clock::now() < deadline) came = host.waitUntil(ready, 100ms);
      if (over) return;
      if (!came) {
        driverFailure = "no departure pass with " + std::to_string(k) +
                        " cards gone and none up came within 15 s, before host key " +
                        std::to_string(k + 1);
        ::kill(::getpid(), SIGTERM);  // the host ends the run
        return;
      }
      type(hostKeys[k]);
    }
  });
  Ending ending;
  {
    CardAnswers answers(host, writeEnd(), replies, 300ms);
    ending = runProgram(sim);
  }
  over = true;
  driver.join();
  ASSERT_EQ(driverFailure, "");
  EXPECT_EQ(ending, Ending::interrupted(exitstatus::quit));
  EXPECT_EQ(ending.exitStatus(), 3);

  const std::vector<PipeHost::Update> updates = host.cardUpdates();
  std::size_t cardsSeen = 0;
  for (std::size_t i = 1; i < updates.size(); ++i) {
    if (updates[i].card.empty() || !updates[i - 1].card.empty()) continue;
    // A card goes up at i; it stays until end.
    std::size_t end = i;
    while (end < updates.size() && updates[end].card == updates[i].card) ++end;
    ASSERT_LT(cardsSeen, cards.size());
    EXPECT_TRUE(hasText(updates[i].card, cards[cardsSeen])) << updates[i].card;
    ASSERT_LT(end, updates.size()) << "the card never went away";
    EXPECT_GE(updates[end].at - updates[i].at, 250ms) << "card " << cardsSeen;
    // The picture without the card, once it has gone (for the question
    // after the pause: once the pause too has gone).
    std::size_t after = end;
    while (after < updates.size() && !updates[after].card.empty()) ++after;
    ASSERT_LT(after, updates.size());
    EXPECT_EQ(difference(updates[after].shown, updates[i - 1].shown), "")
        << "after card " << cardsSeen;
    ++cardsSeen;
  }
  EXPECT_EQ(cardsSeen, cards.size());
}

}  // namespace
}  // namespace flightsim
