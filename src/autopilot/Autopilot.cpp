/*
 * Picks the autopilot's next key from what the screen shows. Each look asks the takeoff, en-route
 * or final pilot, chosen by the picture and by whether a radar altitude is shown, and keeps the
 * key and leg. The answers to prompts and the practice points are worked out from that state, so
 * look must come first.
 */
#include "autopilot/Autopilot.h"

#include <charconv>
#include <cmath>

#include "state/FloatChars.h"

namespace flightsim::autopilot {

const char* legName(Leg leg) {
  switch (leg) {
    case Leg::takeoff:
      return "takeoff";
    case Leg::climbOut:
      return "climb-out";
    case Leg::enRoute:
      return "en route";
    case Leg::descent:
      return "descent";
    case Leg::intercept:
      return "intercept";
    case Leg::final:
      return "final";
    case Leg::rollOut:
      return "roll-out";
  }
  return "";
}

Autopilot::Autopilot(const ApproachChart& chart, const FlightPlan& plan)
    : chart_(chart), plan_(plan), takeoff_(plan.takeoff) {}

void Autopilot::look(const ScreenModel& screen) {
  // On a picture that is neither departure nor flight, no key is left over from the look before.
  key_ = {};
  switch (pictureOn(screen)) {
    case Picture::departure:
      key_ = takeoff_.key(readDeparturePanel(screen));
      leg_ = takeoff_.airborne() ? Leg::climbOut : Leg::takeoff;
      break;
    case Picture::flight: {
      const FlightView v = readFlightPanel(screen);
      if (v.radarAltitude) {
        // Made at the first radar altitude and then kept, which also ends gateDistance and the
        // gate's practice point.
        if (!final_) final_.emplace(chart_.finalCourse, plan_);
        key_ = final_->key(v);
        leg_ = final_->onGround() ? Leg::rollOut : Leg::final;
      } else {
        if (!enRoute_) enRoute_.emplace(chart_, plan_, v);
        key_ = enRoute_->key(v);
        leg_ = enRoute_->leg();
      }
      break;
    }
    case Picture::other:
      break;
  }
}

std::string Autopilot::answer(std::string_view prompt) const {
  char text[16];
  std::to_chars_result res{};
  if (key_ == "V" && prompt == "VOR FREQ ")
    res = floatToChars(text, text + sizeof text, chart_.freq, std::chars_format::fixed, 1);
  else if (key_ == "R" && prompt == "VOR RADIAL ")
    res = std::to_chars(text, text + sizeof text, static_cast<int>(std::lround(chart_.gateRadial)));
  else
    return {};
  return std::string(text, res.ptr);
}

std::optional<float> Autopilot::gateDistance() const {
  if (!enRoute_ || final_) return std::nullopt;
  return enRoute_->gateDistance();
}

bool Autopilot::at(PracticePoint point) const {
  switch (point) {
    case PracticePoint::gate:
      return !final_ && enRoute_ && enRoute_->readyForGate() && enRoute_->gateDistance() <= 5;
    case PracticePoint::final:
      return final_ && final_->reads() == 0;
  }
  return false;
}

}  // namespace flightsim::autopilot
