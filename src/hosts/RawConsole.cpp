#include "hosts/RawConsole.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "hosts/ScreenText.h"
#include "posix/Descriptor.h"
#include "terminal/Repaint.h"

namespace flightsim {
namespace {

// Keys one by one, no echo, Ctrl-C and Ctrl-Z still signals; output bytes
// reach the console exactly as the game wrote them.
termios rawModes(const termios& saved) {
  termios t = saved;
  t.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  t.c_lflag |= ISIG;
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

// At most what a pipe takes at once, so a write after POLLOUT does not block.
constexpr std::size_t writeChunk = 4096;

}  // namespace

std::unique_ptr<RawConsole> RawConsole::open(int outFd, int inFd, double pace, std::string& error) {
  int fd = inFd;
  bool own = false;
  if (!::isatty(fd)) {
    fd = openHigh(AT_FDCWD, "/dev/tty", O_RDWR | O_NOCTTY).release();
    own = true;
    if (fd < 0) {
      error = "no terminal to read keys from";
      return nullptr;
    }
  }
  termios saved{};
  if (::tcgetattr(fd, &saved) != 0) {
    if (own) ::close(fd);
    error = "no terminal to read keys from";
    return nullptr;
  }
  std::unique_ptr<RawConsole> host(new RawConsole(outFd, fd, own, pace, saved));
  if (host->stopped()) {
    error = "cannot watch for signals";
    return nullptr;
  }
  ::tcsetattr(fd, TCSANOW, &host->raw_);
  return host;
}

RawConsole::RawConsole(int outFd, int keyFd, bool ownFd, double pace, const termios& saved)
    : TerminalHost(keyFd, pace),
      outFd_(outFd),
      ownFd_(ownFd),
      saved_(saved),
      raw_(rawModes(saved)) {
  out_.reserve(writeChunk);
}

RawConsole::~RawConsole() {
  close(false);
}

void RawConsole::close(bool afterReport) {
  if (closed_) return;
  closed_ = true;
  // The console itself keeps the report, reverse video and all: nothing is
  // printed again, only what is pending goes out.
  flush();
  withoutCard();
  // The console's cursor and video as the shell expects them, and after a
  // report the prompt below it. A stopped run waits for no reader.
  forward(handBack(screen_, afterReport && !stopped()));
  drain(handBackWait);
  ::tcsetattr(keyFd(), TCSANOW, &saved_);
  if (ownFd_) ::close(keyFd());
}

void RawConsole::forward(std::string_view bytes) {
  if (!outputBroken_) out_.append(bytes);
}

void RawConsole::leaveTerminal() {
  // The shell gets the cursor shown and reverse video off before the stop
  // (the repaint after it brings back what was on). Also in the middle of a
  // flush: the rest of what was pending goes first.
  withoutCard();
  forward(handBack(screen_, false));
  drain(handBackWait);
  ::tcsetattr(keyFd(), TCSANOW, &saved_);
}

void RawConsole::enterTerminal() {
  ::tcsetattr(keyFd(), TCSANOW, &raw_);
  // The repaint shows everything still unsent as well.
  if (!outputBroken_) {
    out_ = repaint(screen_);
    if (const Card* c = card()) out_ += cardBytes(*c);
    cardDrawn_ = card() != nullptr;
    sent_ = 0;
  }
}

void RawConsole::cardChanged() {
  withoutCard();
  if (const Card* c = card()) {
    forward(cardBytes(*c));
    cardDrawn_ = true;
  }
}

void RawConsole::withoutCard() {
  if (!cardDrawn_) return;
  forward(repaint(screen_));
  cardDrawn_ = false;
}

void RawConsole::writeSome() {
  const std::size_t len = std::min(out_.size() - sent_, writeChunk);
  const ssize_t w = ::write(outFd_, out_.data() + sent_, len);
  if (w > 0) {
    sent_ += static_cast<std::size_t>(w);
  } else if (w < 0 && errno != EINTR && errno != EAGAIN) {
    outputBroken_ = true;
    stop(errno == EPIPE ? exitstatus::brokenPipe : exitstatus::hangup);
  }
}

void RawConsole::flush() {
  if (flushing_) return;
  flushing_ = true;
  while (sent_ < out_.size() && !outputBroken_ && !stopped()) {
    pollfd fds[2] = {{outFd_, POLLOUT, 0}, {signals_.fd(), POLLIN, 0}};
    const int n = ::poll(fds, 2, -1);
    if (n < 0 && errno != EINTR) {
      outputBroken_ = true;
      stop(exitstatus::hangup);
      break;
    }
    if (n <= 0) continue;
    if (fds[1].revents & POLLIN) {
      takeSignals();
      continue;  // a stopped run writes no more; a stop may have replaced out_
    }
    if (fds[0].revents & (POLLOUT | POLLERR | POLLHUP | POLLNVAL)) writeSome();
  }
  if (sent_ >= out_.size() || outputBroken_) {
    out_.clear();
  } else {
    out_.erase(0, sent_);
  }
  sent_ = 0;
  flushing_ = false;
}

void RawConsole::drain(std::chrono::milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  while (sent_ < out_.size() && !outputBroken_) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd p{outFd_, POLLOUT, 0};
    const int n = ::poll(&p, 1, static_cast<int>(left.count()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    writeSome();
  }
  out_.clear();
  sent_ = 0;
}

}  // namespace flightsim
