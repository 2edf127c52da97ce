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

}  // namespace
}  // namespace flightsim
