#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "autopilot/Autopilot.h"
#include "controls/KeySource.h"

namespace flightsim::autopilot {

// "gate" or "final"; nothing for any other name.
std::optional<PracticePoint> practicePointNamed(std::string_view name);

// The autopilot at the controls, as one part of a flight flown by a
// ReplayConsole: each pass it looks at the picture and gives its key, and
// types its answer at the prompt that key opened. Watched, it flies the demo
// flight at the pace of the console below, which can take the controls with
// any key; unwatched and stopping at a practice point, it flies the way
// there back to back and unseen, and the player flies on from the point.
class PilotKeys final : public KeySource {
 public:
  struct Options {
    // The part ends at the key read where the autopilot reaches this point,
    // before any key of that pass acts: the next part flies that pass.
    std::optional<PracticePoint> until;
    bool watched = true;
    // Past this many passes the run is stopped (stoppedBy() says
    // lostStatus), so that a flight that loses its way ends; 0 for never.
    std::uint64_t maxPasses = 0;
  };

  // The status of a run the autopilot lost its way in.
  static constexpr int lostStatus = 1;
  // Far more passes than the farthest practice point takes.
  static constexpr std::uint64_t practicePasses = 20000;

  // Unseen to the point, back to back, and stopped if it is not found.
  static Options practice(PracticePoint point) { return {point, false, practicePasses}; }

  PilotKeys(const ApproachChart& chart, const FlightPlan& plan, Options options);

  bool flies(std::uint64_t pass, const ScreenModel& picture) override;
  std::string key(std::uint64_t pass) override;
  SourceAnswer answer(std::uint64_t pass, std::string_view prompt) override;
  int stoppedBy(std::uint64_t /*pass*/) const override { return lost_ ? lostStatus : 0; }
  bool watched() const override { return options_.watched; }

  const Autopilot& pilot() const { return pilot_; }
  // The pass at whose key read the point was reached: the first pass that
  // is not the autopilot's.
  std::optional<std::uint64_t> reachedAt() const { return reachedAt_; }
  bool lost() const { return lost_; }
  // The passes it has looked at so far (the one it found the point on
  // included).
  std::uint64_t passes() const { return passes_; }
  // The key it gave at its last pass.
  const std::string& lastKey() const { return key_; }

 private:
  Autopilot pilot_;
  Options options_;
  std::optional<std::uint64_t> reachedAt_;
  bool lost_ = false;
  std::uint64_t passes_ = 0;
  std::string key_;
  std::string answer_;
};

}  // namespace flightsim::autopilot
