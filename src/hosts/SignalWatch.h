#pragma once

#include <csignal>

#include "posix/Descriptor.h"

namespace flightsim {

// Catches the signals a terminal host acts on and turns them into bytes on a
// self-pipe, so that the host's wait loop sees them as input and does the
// work itself. SIGPIPE is ignored: a broken output shows as a write error.
// One watch at a time; the previous handlers come back when it goes. The
// pipe never takes descriptors 0, 1 or 2, even when they are closed. Not
// ok(), with every handler as it was, when any of it cannot be set up.
class SignalWatch {
 public:
  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  bool ok() const { return static_cast<bool>(read_); }
  // Readable when a signal has come in.
  int fd() const { return read_.get(); }
  // The next signal caught, or 0 when none is waiting.
  int next();

  // Stops the process as Ctrl-Z would have without our handler; returns once
  // it is continued (at once, without stopping, when the handler cannot be
  // changed).
  void stopSelf();

 private:
  // Puts back the previous handlers of the first count signals.
  void restore(int count);

  Descriptor read_;
  Descriptor write_;
  // The watched signals, then SIGPIPE.
  struct sigaction previous_[8];
};

}  // namespace flightsim
