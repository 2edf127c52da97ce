#include "hosts/RawConsole.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "hosts/ScreenText.h"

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

std::unique_ptr<RawConsole> RawConsole::open(double pace, std::string& error) {
  int fd = STDIN_FILENO;
  bool own = false;
  if (!::isatty(fd)) {
    fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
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
  std::unique_ptr<RawConsole> host(new RawConsole(fd, own, pace, saved));
  if (host->stopped()) {
    error = "cannot watch for signals";
    return nullptr;
  }
  ::tcsetattr(fd, TCSANOW, &host->raw_);
  return host;
}

RawConsole::RawConsole(int keyFd, bool ownFd, double pace, const termios& saved)
    : TerminalHost(keyFd, pace),
      keyFd_(keyFd),
      ownFd_(ownFd),
      saved_(saved),
      raw_(rawModes(saved)) {
  out_.reserve(writeChunk);
}

RawConsole::~RawConsole() {
  close(false);
}

void RawConsole::close(bool) {
  if (closed_) return;
  closed_ = true;
  // The console's cursor and video as the shell expects them.
  if (!screen_.cursorVisible()) forward("\x1by5");
  if (screen_.reverseMode()) forward("\x1bq");
  flush();
  ::tcsetattr(keyFd_, TCSANOW, &saved_);
  if (ownFd_) ::close(keyFd_);
}

void RawConsole::forward(std::string_view bytes) {
  if (!outputBroken_) out_.append(bytes);
}

void RawConsole::leaveTerminal() {
  flush();
  ::tcsetattr(keyFd_, TCSANOW, &saved_);
}

void RawConsole::enterTerminal() {
  ::tcsetattr(keyFd_, TCSANOW, &raw_);
  // The repaint shows everything still unsent as well.
  if (!outputBroken_) {
    out_ = repaint(screen_);
    sent_ = 0;
  }
}

void RawConsole::flush() {
  if (flushing_) return;
  flushing_ = true;
  sent_ = 0;
  while (sent_ < out_.size() && !outputBroken_) {
    pollfd fds[2] = {{STDOUT_FILENO, POLLOUT, 0}, {signals_.fd(), POLLIN, 0}};
    const int n = ::poll(fds, 2, -1);
    if (n < 0 && errno != EINTR) {
      outputBroken_ = true;
      stop(129);
      break;
    }
    if (n <= 0) continue;
    if (fds[1].revents & POLLIN) {
      takeSignals();
      if (stopped()) break;  // a stopped run writes no more
    }
    if (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) {
      const std::size_t len = std::min(out_.size() - sent_, writeChunk);
      const ssize_t w = ::write(STDOUT_FILENO, out_.data() + sent_, len);
      if (w > 0) {
        sent_ += static_cast<std::size_t>(w);
      } else if (w < 0 && errno != EINTR && errno != EAGAIN) {
        outputBroken_ = true;
        stop(errno == EPIPE ? statusBrokenPipe : 129);
      }
    }
  }
  out_.clear();
  sent_ = 0;
  flushing_ = false;
}

}  // namespace flightsim
