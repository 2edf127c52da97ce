#include "hosts/SignalWatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace flightsim {
namespace {

// The signals caught, then the one ignored.
constexpr int handled[8] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE};
constexpr int caughtCount = 7;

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

struct sigaction actionOf(void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  // No SA_RESTART: a blocked read or write returns so the loop can look.
  sa.sa_flags = 0;
  return sa;
}

}  // namespace

SignalWatch::SignalWatch() {
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
  Descriptor read(aboveStdio(fds[0]));
  Descriptor write(aboveStdio(fds[1]));
  if (!read || !write) return;
  pipeWriteFd = write.get();
  for (int i = 0; i < 8; ++i) {
    const struct sigaction sa = actionOf(i < caughtCount ? onSignal : SIG_IGN);
    if (::sigaction(handled[i], &sa, &previous_[i]) != 0) {
      restore(i);
      pipeWriteFd = -1;
      return;
    }
  }
  read_ = std::move(read);
  write_ = std::move(write);
}

SignalWatch::~SignalWatch() {
  if (!read_) return;
  restore(8);
  pipeWriteFd = -1;
}

void SignalWatch::restore(int count) {
  // Nothing to do about a handler that will not come back but go on.
  for (int i = 0; i < count; ++i) ::sigaction(handled[i], &previous_[i], nullptr);
}

int SignalWatch::next() {
  if (!read_) return 0;
  unsigned char b = 0;
  for (;;) {
    const ssize_t n = ::read(read_.get(), &b, 1);
    if (n == 1) return b;
    if (n < 0 && errno == EINTR) continue;
    return 0;
  }
}

void SignalWatch::stopSelf() {
  const struct sigaction dfl = actionOf(SIG_DFL);
  // Raised with our handler in place it would only come back as a byte.
  if (::sigaction(SIGTSTP, &dfl, nullptr) != 0) return;
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigset_t old;
  const bool unblocked = ::sigprocmask(SIG_UNBLOCK, &set, &old) == 0;
  ::raise(SIGTSTP);
  if (unblocked) ::sigprocmask(SIG_SETMASK, &old, nullptr);
  const struct sigaction sa = actionOf(onSignal);
  ::sigaction(SIGTSTP, &sa, nullptr);
}

}  // namespace flightsim
