/*
 * Lets the autopilot act as a key source. flies runs first in each pass: it shows the autopilot
 * the picture and stores the key that key() then hands out.
 */
#include "autopilot/PilotKeys.h"

namespace flightsim::autopilot {

std::optional<PracticePoint> practicePointNamed(std::string_view name) {
  if (name == "gate") return PracticePoint::gate;
  if (name == "final") return PracticePoint::final;
  return std::nullopt;
}

PilotKeys::PilotKeys(const ApproachChart& chart, const FlightPlan& plan, Options options)
    : pilot_(chart, plan), options_(options) {}

bool PilotKeys::flies(std::uint64_t pass, const ScreenModel& picture) {
  key_.clear();
  answer_.clear();
  // The caller's pass number counts here, not passes_: with a limit of 20000, pass 20000 is still
  // flown and 20001 is lost.
  if (options_.maxPasses > 0 && pass > options_.maxPasses) {
    // Still this part's, so that its stop ends the run here.
    lost_ = true;
    return true;
  }
  ++passes_;
  pilot_.look(picture);
  if (options_.until && pilot_.at(*options_.until)) {
    reachedAt_ = pass;
    return false;
  }
  key_ = pilot_.key();
  return true;
}

std::string PilotKeys::key(std::uint64_t) {
  return key_;
}

SourceAnswer PilotKeys::answer(std::uint64_t, std::string_view prompt) {
  answer_ = pilot_.answer(prompt);
  // An empty answer cancels the prompt instead of typing nothing.
  if (answer_.empty()) return {SourceAnswer::Kind::cancel, {}};
  return {SourceAnswer::Kind::typed, answer_};
}

}  // namespace flightsim::autopilot
