#include "hosts/SignalWatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace flightsim {
namespace {

constexpr int watched[7] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH};

// The one thing a handler may touch: where to write the signal's number.
volatile std::sig_atomic_t pipeWriteFd = -1;

extern "C" void onSignal(int sig) {
  const int saved = errno;
  const int fd = pipeWriteFd;
  if (fd >= 0) {
    const unsigned char b = static_cast<unsigned char>(sig);
    // A full pipe already holds enough wake-ups; the byte may be lost.
    [[maybe_unused]] ssize_t n = ::write(fd, &b, 1);
  }
  errno = saved;
}

struct sigaction handlerAction() {
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  // No SA_RESTART: a blocked read or write returns so the loop can look.
  sa.sa_flags = 0;
  return sa;
}

}  // namespace

SignalWatch::SignalWatch() {
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
  fds[0] = aboveStdio(fds[0]);
  fds[1] = aboveStdio(fds[1]);
  if (fds[0] < 0 || fds[1] < 0) {
    if (fds[0] >= 0) ::close(fds[0]);
    if (fds[1] >= 0) ::close(fds[1]);
    return;
  }
  readFd_ = fds[0];
  writeFd_ = fds[1];
  pipeWriteFd = writeFd_;
  const struct sigaction sa = handlerAction();
  for (int i = 0; i < 7; ++i) sigaction(watched[i], &sa, &previous_[i]);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previousPipe_);
}

SignalWatch::~SignalWatch() {
  if (readFd_ < 0) return;
  for (int i = 0; i < 7; ++i) sigaction(watched[i], &previous_[i], nullptr);
  sigaction(SIGPIPE, &previousPipe_, nullptr);
  pipeWriteFd = -1;
  ::close(readFd_);
  ::close(writeFd_);
}

int SignalWatch::aboveStdio(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  ::close(fd);
  return moved;
}

int SignalWatch::next() {
  if (readFd_ < 0) return 0;
  unsigned char b = 0;
  for (;;) {
    const ssize_t n = ::read(readFd_, &b, 1);
    if (n == 1) return b;
    if (n < 0 && errno == EINTR) continue;
    return 0;
  }
}

void SignalWatch::stopSelf() {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigset_t old;
  sigprocmask(SIG_UNBLOCK, &set, &old);
  ::raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  const struct sigaction sa = handlerAction();
  sigaction(SIGTSTP, &sa, nullptr);
}

}  // namespace flightsim
