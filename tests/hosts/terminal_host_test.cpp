#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <string>
#include <thread>

#include "hosts/PipeHost.h"
#include "protocol/Protocol.h"

namespace flightsim {

// Found by the test framework through argument-dependent lookup.
static void PrintTo(const TypedNumber& n, std::ostream* os) {
  *os << n.value << " typed as \"" << n.text << '"';
}

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using testing::CardAnswers;
using testing::PipeHost;

class TerminalHostTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe(fds_), 0); }
  void TearDown() override {
    ::close(fds_[0]);
    if (fds_[1] >= 0) ::close(fds_[1]);
  }
  void type(std::string_view bytes) {
    ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void hangUp() {
    ::close(fds_[1]);
    fds_[1] = -1;
  }
  int keys() const { return fds_[0]; }
  int writeEnd() const { return fds_[1]; }

  // Answers 999 after a while unless dismissed first, so that a prompt still
  // waiting for its Enter fails the test instead of hanging it.
  class Rescue {
   public:
    Rescue(TerminalHostTest& t, std::chrono::milliseconds after)
        : thread_([this, &t, after] {
            std::unique_lock lock(mutex_);
            if (!cv_.wait_for(lock, after, [this] { return dismissed_; }))
              t.type(std::string(8, '\x7f') + "999\r");
          }) {}
    ~Rescue() {
      {
        std::lock_guard lock(mutex_);
        dismissed_ = true;
      }
      cv_.notify_one();
      thread_.join();
    }

   private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool dismissed_ = false;
    std::thread thread_;
  };

 private:
  int fds_[2] = {-1, -1};
};

TEST_F(TerminalHostTest, HandsOverOneKeyPerPassInTypedOrder) {
  PipeHost host(keys(), 0.01);
  type("b\x1b[Af\r\x7f\x1b[1;5B\x1b[Bs");
  std::string seen;
  for (int pass = 0; pass < 7; ++pass) seen += host.readKey() + "|";
  EXPECT_EQ(seen, "b|8|f|2|s|||");
  EXPECT_EQ(host.presents(), 7);  // the frame is shown at every key read
  EXPECT_EQ(host.interruption(), 0);
}

TEST_F(TerminalHostTest, PacesPassesAndPauses) {
  PipeHost host(keys(), 0.1);
  host.readKey();
  const auto start = Clock::now();
  for (int pass = 0; pass < 4; ++pass) host.readKey();
  const auto passes = Clock::now() - start;
  EXPECT_GE(passes, 390ms);
  EXPECT_LT(passes, 3s);
  const auto pauseStart = Clock::now();
  host.pause(300);
  EXPECT_GE(Clock::now() - pauseStart, 300ms);

  PipeHost fast(keys(), 0);
  const auto fastStart = Clock::now();
  fast.pause(7000);
  for (int pass = 0; pass < 100; ++pass) fast.readKey();
  EXPECT_LT(Clock::now() - fastStart, 1s);
  EXPECT_EQ(fast.presents(), 101);
}

// Passes are due on a steady count, but never faster than the pace: at x8
// of 4 ms (half a millisecond a pass, finer than poll's milliseconds) 400
// passes take at least their 200 ms, and after a stall far longer than a
// pass no burst of passes makes up for it.
TEST_F(TerminalHostTest, PassesKeepTheirCountAndNeverBurstAfterAStall) {
  PipeHost fine(keys(), 0.004);
  for (int press = 0; press < 3; ++press) {
    // Apart by more than a held key's repeats, so that each press counts.
    if (press > 0) std::this_thread::sleep_for(KeyInput::repeatGap + 20ms);
    type("+");
    fine.readKey();
  }
  EXPECT_EQ(fine.timeCompression(), 8);
  const auto start = Clock::now();
  for (int pass = 0; pass < 400; ++pass) fine.readKey();
  EXPECT_GE(Clock::now() - start, 200ms);
  EXPECT_LT(Clock::now() - start, 10s);

  PipeHost slow(keys(), 0.05);
  slow.readKey();
  std::this_thread::sleep_for(300ms);  // the game busy, or the machine
  slow.readKey();
  const auto after = Clock::now();
  for (int pass = 0; pass < 3; ++pass) slow.readKey();
  EXPECT_GE(Clock::now() - after, 145ms);
}

TEST_F(TerminalHostTest, TypeAheadIsDiscardedAndLaterKeysCount) {
  PipeHost host(keys(), 0);
  type("xyz");
  host.readKey();  // takes x, queues y and z
  type("\x1b[");   // and half a sequence
  host.discardTypeAhead();
  EXPECT_EQ(host.readKey(), "");
  type("Af");  // the rest of the dropped sequence goes with it
  EXPECT_EQ(host.readKey(), "f");
  EXPECT_EQ(host.readKey(), "");
}

// A key repeated faster than the keyboard's auto-repeat acts once; the
// other keys around it keep their places.
TEST_F(TerminalHostTest, RepeatsOfAHeldKeyActOnceAndBuildNoBacklog) {
  PipeHost host(keys(), 0);
  type("b" + std::string(18, '6') + "f" + std::string(200, 's') + "\x1b[C\x1b[C\x1b[Cl");
  std::string seen;
  for (int pass = 0; pass < 8; ++pass) seen += host.readKey() + "|";
  EXPECT_EQ(seen, "b|6|f|s|6|l|||");
}

// Everything typed after V or R within one pass reaches the prompt in order:
// Enter and Backspace too. Escape sequences are dropped whole, and the keys
// after the Enter wait for the next passes.
TEST_F(TerminalHostTest, AnswersTypedAheadReachThePromptWhole) {
  struct Case {
    const char* what;
    std::string typed;
    std::optional<TypedNumber> value;  // with the text it was read from
    std::string shown;                 // the 14 cells from the prompt's start
    std::string after;                 // the keys of the next three passes
  };
  const Case cases[] = {
      {"digits and Enter in one burst", "v115.9\r", {{115.9f, "115.9"}}, "VOR FREQ 115.9", "|||"},
      {"repeated digits all count", "r111\r", {{111.0f, "111"}}, "VOR FREQ 111  ", "|||"},
      {"Backspace typed ahead",
       "v115.8\x7f"
       "9\r",
       {{115.9f, "115.9"}},
       "VOR FREQ 115.9",
       "|||"},
      {"an arrow before the digits is no digit",
       "v\x1b[A115.9\r",
       {{115.9f, "115.9"}},
       "VOR FREQ 115.9",
       "|||"},
      {"SS3 arrow and function key dropped whole",
       "V\x1bOB11\x1b[15~5.9\r",
       {{115.9f, "115.9"}},
       "VOR FREQ 115.9",
       "|||"},
      {"keys after the Enter are for the next passes",
       "v115.9\rfs\x1b[D",
       {{115.9f, "115.9"}},
       "VOR FREQ 115.9",
       "f|s|4|"},
      {"Escape typed ahead cancels", "v11\x1b", std::nullopt, "VOR FREQ 11   ", "|||"},
      // The host's keys are the prompt's inside it.
      {"a sign typed ahead is the prompt's", "r-5\r", {{-5.0f, "-5"}}, "VOR FREQ -5   ", "|||"},
      {"? and P typed ahead are no digits", "v1?P+2\r", {{12.0f, "12"}}, "VOR FREQ 12   ", "|||"},
  };
  for (const Case& c : cases) {
    PipeHost host(keys(), 0.05);
    host.write(cursorTo(5, 10));
    type(c.typed);
    const std::string key = host.readKey();
    ASSERT_TRUE(key == "v" || key == "V" || key == "r") << c.what;
    std::optional<TypedNumber> value;
    {
      Rescue rescue(*this, 3s);
      value = host.readNumber("VOR FREQ ", 7);
    }
    EXPECT_EQ(value, c.value) << c.what;
    EXPECT_EQ(host.screen().text(5, 10, 14), c.shown) << c.what;
    std::string after;
    for (int pass = 0; pass < 3; ++pass) after += host.readKey() + "|";
    EXPECT_EQ(after, c.after) << c.what;
    EXPECT_EQ(host.timeCompression(), 1) << c.what;
    EXPECT_TRUE(host.cardsShown().empty()) << c.what;
    host.discardTypeAhead();
  }
}

// An arrow split by lag (ESC, then the rest later) never acts as letters:
// past the escape wait the ESC is the Escape key, which asks whether to
// quit; the rest is dropped whole and the key after it answers.
TEST_F(TerminalHostTest, ArrowSplitByLagIsNeverLetters) {
  const std::string rests[] = {"[B", "OB", "[1;5B"};
  for (const std::string& rest : rests) {
    PipeHost host(keys(), 0.01);
    type("\x1b");
    std::string seen;
    {
      // The rest comes once the question is up, so surely after the wait.
      CardAnswers answers(host, writeEnd(), {rest + "nb"}, 50ms);
      // Passes of 10 ms until the b has come (3 s at most), then a few more.
      for (int pass = 0; pass < 300 && seen.empty(); ++pass) seen += host.readKey();
      for (int pass = 0; pass < 3; ++pass) seen += host.readKey();
    }
    EXPECT_EQ(seen, "b") << rest;
    ASSERT_EQ(host.cardsShown().size(), 1u) << rest;
    EXPECT_NE(host.cardsShown()[0].find("QUIT THE FLIGHT? (Y/N)"), std::string::npos);
    EXPECT_EQ(host.interruption(), 0) << rest;
  }
}

TEST_F(TerminalHostTest, TypedNumbersEchoAtThePromptAndEditOrCancel) {
  struct Case {
    const char* what;
    std::string typed;
    std::optional<TypedNumber> value;  // with the text it was read from
    std::string shown;                 // the 14 cells from the prompt's start
  };
  const Case cases[] = {
      {"digits and a point", "115.9\r", {{115.9f, "115.9"}}, "VOR FREQ 115.9"},
      {"letters and arrows are not taken", "1a1\x1b[A5\r", {{115.0f, "115"}}, "VOR FREQ 115  "},
      {"backspace edits",
       "119\x7f"
       "5\r",
       {{115.0f, "115"}},
       "VOR FREQ 115  "},
      {"malformed answer asks again", ".\r-\r42\r", {{42.0f, "42"}}, "VOR FREQ 42   "},
      {"limited to the cleared cells", "1234567890\r", {{1234567.0f, "1234567"}}, "VOR FREQ 12345"},
      {"sign and point kept as typed", "+07.50\r", {{7.5f, "+07.50"}}, "VOR FREQ +07.5"},
      {"Escape cancels", "11\x1b", std::nullopt, "VOR FREQ 11   "},
      {"+ and - are signs, not time compression", "-1+5-\r", {{-15.0f, "-15"}}, "VOR FREQ -15  "},
  };
  for (const Case& c : cases) {
    PipeHost host(keys(), 0.5);
    host.write(cursorTo(5, 10));
    type(c.typed);
    const auto start = Clock::now();
    EXPECT_EQ(host.readNumber("VOR FREQ ", 7), c.value) << c.what;
    EXPECT_LT(Clock::now() - start, 2s) << c.what << ": no pacing while typing";
    EXPECT_EQ(host.screen().text(5, 10, 14), c.shown) << c.what;
    EXPECT_EQ(host.timeCompression(), 1) << c.what;
    EXPECT_TRUE(host.cardsShown().empty()) << c.what;
  }
}

TEST_F(TerminalHostTest, LostInputStopsTheRun) {
  PipeHost host(keys(), 5);
  hangUp();
  const auto start = Clock::now();
  EXPECT_EQ(host.readKey(), "");
  EXPECT_EQ(host.interruption(), 129);
  EXPECT_EQ(host.readNumber("VOR RADIAL ", 3), std::nullopt);
  host.pause(7000);
  EXPECT_LT(Clock::now() - start, 2s);
}

TEST_F(TerminalHostTest, SignalsStopTheRunPromptlyWithTheirStatus) {
  const std::pair<int, int> cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
  for (auto [sig, status] : cases) {
    PipeHost host(keys(), 5);
    type("b");
    ::raise(sig);
    const auto start = Clock::now();
    EXPECT_EQ(host.readKey(), "") << sig;
    EXPECT_EQ(host.interruption(), status) << sig;
    host.pause(7000);
    EXPECT_EQ(host.readNumber("VOR FREQ ", 7), std::nullopt);
    EXPECT_LT(Clock::now() - start, 2s) << sig;
    host.discardTypeAhead();
  }
  // With the host gone, the handlers before it are back.
  struct sigaction now {};
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

}  // namespace
}  // namespace flightsim
