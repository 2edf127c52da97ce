// The --vt52 host on a pseudo-terminal for its keys and a pipe for its
// stream: what reaches the pipe at the end of a run, and the exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "hosts/Finish.h"
#include "hosts/RawConsole.h"
#include "protocol/Protocol.h"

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
  std::unique_ptr<RawConsole> open() {
    std::string error;
    auto host = RawConsole::open(out_[1], keys_, 0, error);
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
      {"no signal", 0, false, 0},
      {"a resize is no stop", SIGWINCH, false, 0},
      {"SIGTERM", SIGTERM, false, -1},
      {"SIGINT", SIGINT, false, -1},
      {"SIGHUP", SIGHUP, false, -1},
      {"the reader went away", 0, true, RawConsole::statusBrokenPipe},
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

}  // namespace
}  // namespace flightsim
