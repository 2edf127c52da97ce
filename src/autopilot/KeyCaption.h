#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "autopilot/Approaches.h"
#include "autopilot/Plan.h"
#include "terminal/ScreenModel.h"

namespace flightsim::autopilot {

// A key the autopilot presses and what it does, in at most
// keyCaptionWidth characters for a line under the picture: "F FULL THRUST",
// "W WHEELS DOWN", "V TUNE 112.8". The picture is the one the key was
// pressed on (the phase and the levers before the key acts); the chart says
// what the autopilot types at the prompts.
std::string keyCaption(const ScreenModel& picture, std::string_view key,
                       const ApproachChart& chart);

// The leg in capitals: "EN ROUTE".
std::string legCaption(Leg leg);

// What to do from a practice start, for the row under the picture: "PRACTICE:
// TURN ONTO 075 ACROSS THE GATE" with the approach's final course.
std::string practiceCaption(PracticePoint point, const ApproachChart& chart);

// The row from a practice start on, following the flight: the start's words,
// then, once a picture shows the approach captured (the radar altimeter
// drawn: the ILS has the aircraft), the final start's, for good, since a
// capture is never undone. Only the picture is read, as the player reads it.
// tell gets the row's text at the first look and whenever it changes; the
// chart must outlive this.
class PracticeCaption {
 public:
  PracticeCaption(PracticePoint start, const ApproachChart& chart,
                  std::function<void(const std::string&)> tell)
      : words_(start), chart_(chart), tell_(std::move(tell)) {}

  // The picture of a pass, at its key read.
  void look(const ScreenModel& picture);
  // Whose words the row has: the start's, or the final's after a capture.
  PracticePoint words() const { return words_; }

 private:
  PracticePoint words_;
  const ApproachChart& chart_;
  std::function<void(const std::string&)> tell_;
  bool told_ = false;
};

inline constexpr std::size_t keyCaptionWidth = 15;

}  // namespace flightsim::autopilot
