#include "autopilot/TakeoffFlying.h"

namespace flightsim::autopilot {
namespace {

constexpr int centreColumn = 40;
// Passes after a steering key before the mark's movement tells its effect.
constexpr int steerSettle = 3;
// How far ahead the mark's drift is projected, in passes.
constexpr float lookAhead = 6;

}  // namespace

std::string_view TakeoffFlying::key(const DepartureView& v) {
  if (v.flapsRow == 13) flapsDown_ = true;
  if (v.brakeRow == 13) brakesReleased_ = true;
  if (v.altitude > 0) airborne_ = true;

  if (!airborne_) {
    if (plan_.lowerFlaps && !flapsDown_) return "l";
    if (!brakesReleased_) return "b";
    if (v.thrustRow != 1) return "f";
    if (v.pitch == 0 && v.airspeed >= plan_.rotateAtKnots) return "8";
    if (v.pitch != 0 || v.airspeed <= 50) return {};
    if (!plan_.steerKey.empty()) return plan_.steerKey;
    if (plan_.holdCentreLine) return holdCentreLine(v);
    return {};
  }
  // The trim keys act once the climb-out has begun; pressed earlier they are
  // ignored, so each is pressed until its lever shows it done. The lever
  // block is blank until then (row 0).
  if (plan_.raiseWheels && v.gearRow != 11) return "w";
  if (plan_.raiseFlaps && v.gearRow == 11 && v.flapsRow != 11) return "l";
  if (plan_.reduceThrust && v.flapsRow == 11 && v.thrustRow != 4) return "s";
  return {};
}

std::string_view TakeoffFlying::holdCentreLine(const DepartureView& v) {
  if (v.markCol < 0) return {};
  if (markCount_ < static_cast<int>(marks_.size())) {
    marks_[markCount_++] = v.markCol;
  } else {
    for (std::size_t i = 1; i < marks_.size(); ++i) marks_[i - 1] = marks_[i];
    marks_.back() = v.markCol;
  }
  if (markCount_ <= steerSettle) return {};
  // The drift of the mark per pass since the last correction.
  const float rate =
      static_cast<float>(marks_[markCount_ - 1] - marks_[0]) / static_cast<float>(markCount_ - 1);
  const float ahead = static_cast<float>(v.markCol - centreColumn) + rate * lookAhead;
  std::string_view key;
  if (ahead >= 2) key = "4";
  if (ahead <= -2) key = "6";
  if (!key.empty()) {
    markCount_ = 0;
  }
  return key;
}

}  // namespace flightsim::autopilot
