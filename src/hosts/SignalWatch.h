#pragma once

#include <csignal>

namespace flightsim {

// Catches the signals a terminal host acts on and turns them into bytes on a
// self-pipe, so that the host's wait loop sees them as input and does the
// work itself. SIGPIPE is ignored: a broken output shows as a write error.
// One watch at a time; the previous handlers come back when it goes. The
// pipe never takes descriptors 0, 1 or 2, even when they are closed.
class SignalWatch {
 public:
  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  bool ok() const { return readFd_ >= 0; }
  // Readable when a signal has come in.
  int fd() const { return readFd_; }
  // The next signal caught, or 0 when none is waiting.
  int next();

  // Stops the process as Ctrl-Z would have without our handler; returns once
  // it is continued.
  void stopSelf();

  // fd moved to a descriptor above standard error (closing fd), so that a
  // closed standard stream is never taken by something the program opened.
  // Returns -1 when that fails.
  static int aboveStdio(int fd);

 private:
  int readFd_ = -1;
  int writeFd_ = -1;
  struct sigaction previous_[7];
  struct sigaction previousPipe_;
};

}  // namespace flightsim
