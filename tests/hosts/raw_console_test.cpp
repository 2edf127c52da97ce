// The --vt52 host on a pseudo-terminal for its keys and a pipe for its
// stream: what reaches the pipe at the end of a run, and the exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "departure/DepartureStart.h"
#include "flight/NavDatabase.h"
#include "hosts/Finish.h"
#include "hosts/RawConsole.h"
#include "protocol/Protocol.h"
#include "sim/Sim.h"
#include "state/ExitStatus.h"
#include "state/RandomSource.h"
#include "support/FakeConsole.h"

namespace flightsim {
namespace {

class RawConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(::grantpt(master_), 0);
    ASSERT_EQ(::unlockpt(master_), 0);
    keys_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(keys_, 0);
    ASSERT_EQ(::pipe2(out_, O_CLOEXEC), 0);
    ASSERT_EQ(::fcntl(out_[0], F_SETFL, O_NONBLOCK), 0);
  }
  void TearDown() override {
    for (int fd : {master_, keys_, out_[0], out_[1]})
      if (fd >= 0) ::close(fd);
  }
  std::unique_ptr<RawConsole> open(double pace = 0) {
    std::string error;
    auto host = RawConsole::open(out_[1], keys_, pace, error);
    EXPECT_NE(host, nullptr) << error;
    return host;
  }
  // Everything in the pipe so far.
  std::string sent() {
    std::string s;
    char buf[4096];
    for (ssize_t n; (n = ::read(out_[0], buf, sizeof buf)) > 0;) s.append(buf, n);
    return s;
  }
  // Keys typed at the terminal.
  void typeKeys(std::string_view bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void closeReader() {
    ::close(out_[0]);
    out_[0] = -1;
  }

 private:
  int master_ = -1;
  int keys_ = -1;
  int out_[2] = {-1, -1};
};

const std::string report = cursorTo(10, 0) + "\x1bp" + std::string(80, ' ') + cursorTo(10, 29) +
                           "***  TAKEOFF FAILED  ***" + cursorTo(19, 34) + "\x1bqEND OF PROGRAM";

TEST_F(RawConsoleTest, StatusZeroOnlyWhenTheReportWentOutWhole) {
  struct Case {
    const char* what;
    int signal;  // arriving as the report goes out, 0 for none
    bool readerGone;
    int status;  // -1: 0 with the report whole, or the signal's status
  };
  const Case cases[] = {
      {"no signal", 0, false, 0},      {"a resize is no stop", SIGWINCH, false, 0},
      {"SIGTERM", SIGTERM, false, -1}, {"SIGINT", SIGINT, false, -1},
      {"SIGHUP", SIGHUP, false, -1},   {"the reader went away", 0, true, exitstatus::brokenPipe},
  };
  for (const Case& c : cases) {
    auto host = open();
    ASSERT_NE(host, nullptr);
    host->write("\x1bx5");
    host->write(report);
    if (c.readerGone) closeReader();
    if (c.signal) ::raise(c.signal);
    const int status = finishRun(*host, true, 0);
    if (c.readerGone) {
      EXPECT_EQ(status, c.status) << c.what;
      break;  // the last case: the pipe is gone
    }
    const std::string bytes = sent();
    const bool whole = bytes.find(report) != std::string::npos;
    if (c.status == 0) {
      EXPECT_EQ(status, 0) << c.what;
      EXPECT_TRUE(whole) << c.what;
      // Cursor shown again, and the prompt's row below the report.
      EXPECT_EQ(bytes.substr(bytes.size() - 7), "\x1by5" + cursorTo(20, 0)) << c.what;
    } else {
      EXPECT_TRUE(status == 128 + c.signal || (status == 0 && whole))
          << c.what << ": status " << status << (whole ? ", report whole" : ", report lost");
    }
  }
}

// The cells of two screens, or the first that differs.
std::string cellDifference(const ScreenModel& a, const ScreenModel& b) {
  for (int r = 0; r < ScreenModel::rows; ++r)
    for (int c = 0; c < ScreenModel::columns; ++c)
      if (!(a.cell(r, c) == b.cell(r, c)))
        return "cell " + std::to_string(r) + "," + std::to_string(c) + ": '" + a.text(r, c, 1) +
               "' against '" + b.text(r, c, 1) + "'";
  return "";
}

// A card goes out in the console's own bytes, over the picture the console
// shows, and the repaint from the emulated screen takes it away: the
// console behind the pipe ends as the emulated screen is, cell for cell,
// with the cursor and the video mode. A stop while a card is up gives the
// shell the picture without it.
TEST_F(RawConsoleTest, CardsGoOutInTheConsolesBytesAndTheRepaintTakesThemAway) {
  using namespace std::chrono_literals;
  struct Case {
    const char* what;
    std::string key;
    std::string reply;  // "" for SIGTERM instead
    std::string cardText;
  };
  const Case cases[] = {
      {"the key card", "?", "x", "DEPARTURE KEYS"},
      {"the pause", "p", "P", "PRESS P TO GO ON"},
      {"the question", "\x1b", "n", "QUIT THE FLIGHT? (Y/N)"},
      {"a stop under the card", "?", "", "DEPARTURE KEYS"},
  };
  auto host = open(0.02);
  ASSERT_NE(host, nullptr);
  // The departure screen, drawn without the briefing's pauses.
  testing::FakeConsole game;
  SeededRandom random(4);
  Sim sim(game, random);
  departureStartUp(sim);
  host->write(game.bytes);
  ScreenModel console;  // the VT52 console at the end of the pipe
  host->readKey();
  console.feed(sent());
  ASSERT_EQ(cellDifference(console, host->screen()), "");
  for (const Case& c : cases) {
    const ScreenModel before = console;
    bool cardSeen = false;
    std::atomic<bool> answered{false};
    ScreenModel during;
    std::thread far([&] {
      // The console shows what comes down the pipe, until the card is up.
      const auto end = std::chrono::steady_clock::now() + 5s;
      while (std::chrono::steady_clock::now() < end) {
        console.feed(sent());
        for (int r = 0; r < ScreenModel::rows && !cardSeen; ++r)
          cardSeen = console.text(r).find(c.cardText) != std::string::npos;
        if (cardSeen) break;
        std::this_thread::sleep_for(10ms);
      }
      during = console;
      if (c.reply.empty())
        ::kill(::getpid(), SIGTERM);
      else
        typeKeys(c.reply);
      answered = true;
    });
    typeKeys(c.key);
    // Passes until the card has been answered (a lone Escape takes a
    // while to count as Escape).
    std::string keys;
    do {
      keys += host->readKey();
    } while (!answered);
    far.join();
    EXPECT_EQ(keys, "") << c.what;
    EXPECT_TRUE(cardSeen) << c.what;
    if (c.reply.empty()) {
      EXPECT_EQ(finishRun(*host, false, 0), 143) << c.what;
      console.feed(sent());
      EXPECT_EQ(cellDifference(console, host->screen()), "") << c.what;
      EXPECT_TRUE(console.cursorVisible()) << c.what;
      EXPECT_FALSE(console.reverseMode()) << c.what;
      break;
    }
    // Only the card's cells changed while it was up.
    ScreenModel expected = before;
    expected.feed(cardBytes(c.key == "?"   ? keyCard(Phase::departure, 1, approachStations)
                            : c.key == "p" ? pauseCard(before)
                                           : quitCard()));
    EXPECT_EQ(cellDifference(during, expected), "") << c.what;
    host->readKey();
    console.feed(sent());
    EXPECT_EQ(cellDifference(console, host->screen()), "") << c.what;
    EXPECT_EQ(cellDifference(console, before), "") << c.what;
    EXPECT_EQ(console.cursorVisible(), host->screen().cursorVisible()) << c.what;
    EXPECT_EQ(console.reverseMode(), host->screen().reverseMode()) << c.what;
    EXPECT_EQ(console.cursorRow(), host->screen().cursorRow()) << c.what;
    EXPECT_EQ(console.cursorColumn(), host->screen().cursorColumn()) << c.what;
  }
}

}  // namespace
}  // namespace flightsim
