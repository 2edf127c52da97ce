#pragma once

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

inline constexpr std::size_t keyCaptionWidth = 15;

}  // namespace flightsim::autopilot
