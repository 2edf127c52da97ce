#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "state/Ending.h"

namespace flightsim::debrief {

// The touchdown point in the words of the report's position block: whole
// feet (the largest whole number not above the value, without its sign)
// short of or inside the runway, and right or left of the centre line. A
// touchdown short of the runway, or more than 100 feet off the centre line,
// is the one the report marks.
struct ReportedPosition {
  std::string along;  // e.g. "1235 FEET INSIDE OF RUNWAY"
  std::string cross;  // e.g. "4 FEET TO LEFT OF RUNWAY CENTER-LINE"
  bool alongMarked = false;
  bool crossMarked = false;
};

ReportedPosition reportedPosition(float touchdownAlong, float touchdownCross);

// The title the report gives its position block: "LOCATION OF CRASH" after a
// crash on the approach, "LANDING POSITION" otherwise.
std::string_view positionTitle(const std::optional<Ending>& ending);

}  // namespace flightsim::debrief
