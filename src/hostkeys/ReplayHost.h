#pragma once

#include <optional>
#include <string_view>

namespace flightsim {

// What a replay and the demo need of their host, whatever it is: the
// terminal hosts and the page keep a replay's own keys (, . < > [ ]) in the
// order typed (HostKeys), and have a row under the picture.
class ReplayHost {
 public:
  virtual ~ReplayHost() = default;
  // On, the replay's keys are kept for takeReplayKey() and never reach the
  // game; off, they are the game's again.
  virtual void useReplayKeys(bool on) = 0;
  // The next replay key typed, or nothing.
  virtual std::optional<char> takeReplayKey() = 0;
  // The next key read pauses first (the pause card up).
  virtual void pauseAtNextPass() = 0;
  // Text for the row under the picture, shown from the next frame on.
  virtual void setCaption(std::string_view text) = 0;
};

}  // namespace flightsim
