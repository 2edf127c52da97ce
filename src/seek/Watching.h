#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "debrief/FlightMarks.h"
#include "hostkeys/ReplayHost.h"
#include "recorder/Flight.h"
#include "recorder/RecordingConsole.h"
#include "replay/ReplayConsole.h"
#include "seek/DemoSession.h"
#include "seek/ReplaySession.h"

namespace flightsim::seek {

// A replay shown on a host, the same on each: the position row at each
// pass, the seek keys, a pause at `until` (once), and at the hand-over the
// player's row and the keys back to the game, then `record` to start the
// take-over's recording. Hooks itself to session; both must outlive it.
class ReplayWatch {
 public:
  using Record = std::function<void(const HandOver&, RecordingConsole&)>;
  ReplayWatch(ReplaySession& session, ReplayHost& host, const FlightHeader& header,
              std::vector<debrief::MarkedPass> marks, std::uint64_t last,
              std::optional<std::uint64_t> until, Record record);
  ReplayWatch(const ReplayWatch&) = delete;
  ReplayWatch& operator=(const ReplayWatch&) = delete;

  // The take-over happened.
  bool takenOver() const { return takenOver_; }

 private:
  std::vector<debrief::MarkedPass> marks_;
  bool untilReached_ = false;
  bool takenOver_ = false;
};

// The demo shown on a host, the same on each: the autopilot's words and the
// demo's position on the row, the seek keys, and at the hand-over the
// player's row and the keys back to the game, then handedOver. Hooks itself
// to session; both must outlive it.
class DemoWatch {
 public:
  DemoWatch(DemoSession& session, ReplayHost& host, std::function<void()> handedOver = {});
  DemoWatch(const DemoWatch&) = delete;
  DemoWatch& operator=(const DemoWatch&) = delete;

 private:
  std::string said_;
  bool handedOver_ = false;
};

}  // namespace flightsim::seek
