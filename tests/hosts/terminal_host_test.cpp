#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>

#include "hosts/TerminalHost.h"
#include "protocol/Protocol.h"

namespace flightsim {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The shared host with keys from a pipe and no terminal to draw on.
class PipeHost final : public TerminalHost {
 public:
  PipeHost(int fd, double pace) : TerminalHost(fd, pace) {}
  void close(bool) override {}
  int presents = 0;

 protected:
  void present() override { ++presents; }
  void leaveTerminal() override {}
  void enterTerminal() override {}
};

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

 private:
  int fds_[2] = {-1, -1};
};

TEST_F(TerminalHostTest, HandsOverOneKeyPerPassInTypedOrder) {
  PipeHost host(keys(), 0.01);
  type("b\x1b[Af\x1b[1;5B\x1b[Bs");
  std::string seen;
  for (int pass = 0; pass < 7; ++pass) seen += host.readKey() + "|";
  EXPECT_EQ(seen, "b|8|f|2|s|||");
  EXPECT_EQ(host.presents, 7);  // the frame is shown at every key read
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
  EXPECT_EQ(fast.presents, 101);
}

TEST_F(TerminalHostTest, TypeAheadIsDiscardedAndLaterKeysCount) {
  PipeHost host(keys(), 0);
  type("xyz");
  host.readKey();  // takes x, queues y and z
  type("\x1b[");   // and half a sequence
  host.discardTypeAhead();
  EXPECT_EQ(host.readKey(), "");
  type("A");  // the rest of the dropped sequence is a plain key now
  EXPECT_EQ(host.readKey(), "A");
}

TEST_F(TerminalHostTest, HeldKeysDoNotBuildAnEndlessBacklog) {
  PipeHost host(keys(), 0);
  type(std::string(200, 'f'));
  int handed = 0;
  for (int pass = 0; pass < 300; ++pass) handed += host.readKey() == "f" ? 1 : 0;
  EXPECT_GT(handed, 0);
  EXPECT_LE(handed, 64);
}

TEST_F(TerminalHostTest, TypedNumbersEchoAtThePromptAndEditOrCancel) {
  struct Case {
    const char* what;
    std::string typed;
    std::optional<float> value;
    std::string shown;  // the 14 cells from the prompt's start
  };
  const Case cases[] = {
      {"digits and a point", "115.9\r", 115.9f, "VOR FREQ 115.9"},
      {"letters and arrows are not taken", "1a1\x1b[A5\r", 115.0f, "VOR FREQ 115  "},
      {"backspace edits",
       "119\x7f"
       "5\r",
       115.0f, "VOR FREQ 115  "},
      {"malformed answer asks again", ".\r-\r42\r", 42.0f, "VOR FREQ 42   "},
      {"limited to the cleared cells", "1234567890\r", 1234567.0f, "VOR FREQ 12345"},
      {"Escape cancels", "11\x1b", std::nullopt, "VOR FREQ 11   "},
  };
  for (const Case& c : cases) {
    PipeHost host(keys(), 0.5);
    host.write(cursorTo(5, 10));
    type(c.typed);
    const auto start = Clock::now();
    EXPECT_EQ(host.readNumber("VOR FREQ ", 7), c.value) << c.what;
    EXPECT_LT(Clock::now() - start, 2s) << c.what << ": no pacing while typing";
    EXPECT_EQ(host.screen().text(5, 10, 14), c.shown) << c.what;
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
