#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "hosts/SignalWatch.h"

namespace flightsim {
namespace {

bool isOpen(int fd) {
  return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

TEST(SignalWatch, NeverTakesAClosedStandardDescriptor) {
  // Standard input and error closed, as a shell's <&- 2>&- leaves them
  // (standard output stays for the test's own report).
  const int savedIn = ::dup(STDIN_FILENO);
  const int savedErr = ::dup(STDERR_FILENO);
  ASSERT_GE(savedIn, 0);
  ASSERT_GE(savedErr, 0);
  ::close(STDIN_FILENO);
  ::close(STDERR_FILENO);
  bool ok = false;
  int fd = -1;
  bool inTaken = false;
  bool errTaken = false;
  int caught = 0;
  {
    SignalWatch watch;
    ok = watch.ok();
    fd = watch.fd();
    inTaken = isOpen(STDIN_FILENO);
    errTaken = isOpen(STDERR_FILENO);
    ::raise(SIGINT);
    caught = watch.next();
  }
  ::dup2(savedIn, STDIN_FILENO);
  ::dup2(savedErr, STDERR_FILENO);
  ::close(savedIn);
  ::close(savedErr);
  EXPECT_TRUE(ok);
  EXPECT_GT(fd, STDERR_FILENO);
  EXPECT_FALSE(inTaken);
  EXPECT_FALSE(errTaken);
  // The moved pipe still carries the signals.
  EXPECT_EQ(caught, SIGINT);
}

extern "C" void testHandler(int) {}

// While a watch is on, SIGPIPE is ignored and the others caught; when it
// goes, each handler is the one that was there before.
TEST(SignalWatch, PutsBackEveryHandlerItTook) {
  const int signals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE};
  struct sigaction mine {};
  mine.sa_handler = testHandler;
  sigemptyset(&mine.sa_mask);
  struct sigaction saved[8];
  for (int i = 0; i < 8; ++i) ASSERT_EQ(::sigaction(signals[i], &mine, &saved[i]), 0);
  {
    SignalWatch watch;
    ASSERT_TRUE(watch.ok());
    for (int i = 0; i < 8; ++i) {
      struct sigaction now {};
      ::sigaction(signals[i], nullptr, &now);
      if (signals[i] == SIGPIPE)
        EXPECT_EQ(now.sa_handler, SIG_IGN);
      else
        EXPECT_NE(now.sa_handler, testHandler) << signals[i];
    }
  }
  for (int i = 0; i < 8; ++i) {
    struct sigaction now {};
    ::sigaction(signals[i], &saved[i], &now);
    EXPECT_EQ(now.sa_handler, testHandler) << signals[i];
  }
}

}  // namespace
}  // namespace flightsim
