#pragma once

#include <optional>

namespace flightsim {

// Where a replay's own keys (, . < > [ ]) come from, whatever the host: the
// terminal hosts and the page keep them in the order typed (HostKeys).
class ReplayKeySource {
 public:
  virtual ~ReplayKeySource() = default;
  // The next replay key typed, or nothing.
  virtual std::optional<char> takeReplayKey() = 0;
  // The next key read pauses first (the pause card up).
  virtual void pauseAtNextPass() = 0;
};

}  // namespace flightsim
