#pragma once

#include <string_view>

namespace flightsim {

// The touchdown point as the report's position block gives it: whole feet
// (INT, then without its sign) short of or inside the runway and right or
// left of the centre line, and whether each stands out in reverse video (a
// touchdown short of the runway, or more than 100 feet off the centre line).
// A touchdown exactly at the threshold reads "short" but is not marked.
struct TouchdownPosition {
  float alongFeet = 0;
  float crossFeet = 0;
  bool shortOfRunway = false;
  bool rightOfCentre = false;
  bool alongMarked = false;
  bool crossMarked = false;
  std::string_view alongText;
  std::string_view crossText;
};

// touchdownAlong feet before the threshold (negative inside the runway),
// touchdownCross feet right of the centre line.
TouchdownPosition touchdownPosition(float touchdownAlong, float touchdownCross);

}  // namespace flightsim
