#include "hosts/TerminalHost.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

#include "console/LineInput.h"

namespace flightsim {
namespace {

// A pass period of a day is as good as for ever, and keeps the clock
// arithmetic far from overflow.
constexpr double longestPace = 86400.0;

TerminalHost::Clock::duration paceDuration(double seconds) {
  const double s = std::clamp(seconds, 0.0, longestPace);
  return std::chrono::duration_cast<TerminalHost::Clock::duration>(
      std::chrono::duration<double>(s));
}

// How late a pass may come and the next still be due on the old count: the
// passes made up for stay too brief to be seen.
constexpr std::chrono::milliseconds catchUp{20};

// The time left until the deadline as ppoll() takes it, to the nanosecond
// (a pass at x8 of a short pace lasts well under a millisecond); none for
// no deadline. A wake-up never comes before the deadline: the loops around
// it wait again until the clock has passed it.
std::optional<timespec> timeLeft(TerminalHost::Clock::time_point until) {
  if (until == TerminalHost::Clock::time_point::max()) return std::nullopt;
  const auto left = std::clamp<TerminalHost::Clock::duration>(until - TerminalHost::Clock::now(),
                                                              TerminalHost::Clock::duration::zero(),
                                                              std::chrono::seconds(60));
  const auto ns = std::chrono::ceil<std::chrono::nanoseconds>(left).count();
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
  ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  return ts;
}

// For the project's own tests only, never for players: the environment
// variable FLIGHTSIM_TESTS_ONLY_PAUSE_DIVISOR=N (2 to 1000) divides the
// briefing's pauses, so that a test that starts the real program need not
// sit through them. No option or key reaches it; anything else in it keeps
// the pauses whole.
int pauseDivisorFromEnvironment() {
  const char* text = std::getenv("FLIGHTSIM_TESTS_ONLY_PAUSE_DIVISOR");
  if (text == nullptr) return 1;
  int n = 0;
  const char* end = text + std::strlen(text);
  const auto [at, ec] = std::from_chars(text, end, n);
  return ec == std::errc() && at == end && n >= 2 && n <= 1000 ? n : 1;
}

}  // namespace

TerminalHost::TerminalHost(int keyFd, double pace)
    : keyFd_(keyFd),
      pace_(paceDuration(pace)),
      paced_(pace_ > Clock::duration::zero()),
      pauseDivisor_(pauseDivisorFromEnvironment()),
      lastPass_(Clock::now()),
      keys_(*this, screen_) {
  if (!signals_.ok()) stop(1);
}

void TerminalHost::write(std::string_view bytes) {
  screen_.feed(bytes);
  forward(bytes);
}

void TerminalHost::show() {
  if (presenting_ || stopped()) return;
  presenting_ = true;
  present();
  presenting_ = false;
}

TerminalHost::Clock::duration TerminalHost::period() const {
  return keys_.period(pace_);
}

std::string TerminalHost::readKey() {
  if (stopped()) return {};
  show();
  // The host's keys typed before this pass act first; a card's time is
  // not the pass's.
  lastPass_ += serveHostKeys();
  // Even back to back passes take the keys typed so far.
  do {
    if (keys_.passEnds(input_)) break;
    waitOnce(lastPass_ + period(), Feed::keys);
    lastPass_ += serveHostKeys();
  } while (!stopped() && !keys_.passEnds(input_) && Clock::now() < lastPass_ + period());
  // The next pass is due a period after this one was due, so that neither
  // the time a pass takes to run and draw nor a late wake-up (on a busy
  // machine, often longer than a pass of x8 at a short pace) lengthens the
  // period. A pass later than that (a stop, a slow terminal) starts the
  // count afresh, so that no burst of passes follows that a player could see.
  // A key that took over from a pause ended this pass early: the next one
  // gets a whole period from now, as after a pass that ran its course.
  const Clock::time_point now = Clock::now();
  const Clock::time_point due = lastPass_ + period();
  const bool onTime = now - due < std::max<Clock::duration>(period(), catchUp);
  lastPass_ = onTime && !input_.putBackWaiting() ? due : now;
  // A replay key ends the pass with no key: the game's next key stays.
  if (stopped() || keys_.replayKeyWaiting()) return {};
  // What serveHostKeys left at the head is the game's key, if any.
  const std::optional<KeyEvent> key = input_.takePress();
  return key ? std::string(1, key->ch) : std::string();
}

void TerminalHost::pause(int count) {
  if (stopped() || count < 1) return;
  show();
  if (!paced_) return;
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(count) / pauseDivisor_;
  deadline += serveHostKeys();
  while (!stopped() && Clock::now() < deadline) {
    waitOnce(deadline, Feed::keys);
    deadline += serveHostKeys();
  }
  // The next pass gets its whole period on the screen.
  lastPass_ = Clock::now();
}

void TerminalHost::setCaption(std::string_view text) {
  keys_.setCaption(text);
}

std::optional<TypedNumber> TerminalHost::readNumber(std::string_view prompt, int maxChars) {
  if (stopped()) return std::nullopt;
  write(prompt);
  LineInput line(screen_.cursorRow(), screen_.cursorColumn(), maxChars);
  // Keys typed after the command key, in the same pass, belong to the
  // answer; those after its Enter stay for the passes that follow.
  const auto echo = [this](std::string_view bytes) { write(bytes); };
  for (;;) {
    if (const auto status = typeWaitingAnswer(input_, line, echo)) {
      lastPass_ = Clock::now();
      if (*status == LineInput::Status::done) return TypedNumber{line.value(), line.text()};
      return std::nullopt;
    }
    show();
    if (stopped()) return std::nullopt;
    waitOnce(Clock::time_point::max(), Feed::keys);
    if (stopped()) return std::nullopt;
  }
}

void TerminalHost::discardTypeAhead() {
  input_.discard();
  if (keyFd_ < 0 || stopped()) return;
  if (::isatty(keyFd_)) ::tcflush(keyFd_, TCIFLUSH);
  // Whatever is still readable now goes too (bounded: a flood cannot hold
  // the game here).
  for (int round = 0; round < 64 && !stopped(); ++round) {
    pollfd p{keyFd_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) break;
    readInput(Feed::drop);
  }
  input_.discard();
}

void TerminalHost::waitOnce(Clock::time_point deadline, Feed feed) {
  const Clock::time_point until = std::min(deadline, input_.expiry());
  pollfd fds[2] = {{keyFd_, POLLIN, 0}, {signals_.fd(), POLLIN, 0}};
  const std::optional<timespec> left = timeLeft(until);
  const int n = ::ppoll(fds, 2, left ? &*left : nullptr, nullptr);
  if (n < 0 && errno != EINTR) stop(exitstatus::hangup);
  if (n > 0) {
    if (fds[1].revents & POLLIN) takeSignals();
    if (fds[0].revents & POLLIN)
      readInput(feed);
    else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))
      stop(exitstatus::hangup);  // the terminal is gone
  } else if (n < 0) {
    takeSignals();
  }
  input_.expire(Clock::now(), feed == Feed::keys);
}

void TerminalHost::takeSignals() {
  while (const int sig = signals_.next()) handleSignal(sig);
}

void TerminalHost::handleSignal(int sig) {
  switch (sig) {
    case SIGINT:
      stop(exitstatus::interrupt);
      break;
    case SIGQUIT:
      // Ctrl-\ too gives the terminal back; no core for a player's quit.
      stop(exitstatus::quitSignal);
      break;
    case SIGTERM:
      stop(exitstatus::terminate);
      break;
    case SIGHUP:
      stop(exitstatus::hangup);
      break;
    case SIGTSTP:
      if (stopped()) break;
      leaveTerminal();
      ignoreContinue_ = true;  // the continue that wakes us is this one
      signals_.stopSelf();
      enterTerminal();
      show();
      break;
    case SIGCONT:
      // Continued after a stop that was not ours: take the terminal again.
      if (ignoreContinue_) {
        ignoreContinue_ = false;
        break;
      }
      enterTerminal();
      show();
      break;
    case SIGWINCH:
      resized();
      show();
      break;
    default:
      break;
  }
}

void TerminalHost::readInput(Feed feed) {
  std::uint8_t buf[256];
  const ssize_t n = ::read(keyFd_, buf, sizeof buf);
  if (n == 0) {
    stop(exitstatus::hangup);  // end of input: nobody is there to fly
    return;
  }
  if (n < 0) {
    if (errno != EINTR && errno != EAGAIN) stop(exitstatus::hangup);
    return;
  }
  input_.feed(buf, static_cast<std::size_t>(n), Clock::now(), feed == Feed::keys);
}

}  // namespace flightsim
