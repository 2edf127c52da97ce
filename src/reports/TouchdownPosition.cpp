/*
 * Turns the two signed touchdown distances into the report's texts, flags and unsigned figures.
 */
#include "reports/TouchdownPosition.h"

#include <cmath>

#include "state/Runway.h"

namespace flightsim {

TouchdownPosition touchdownPosition(float touchdownAlong, float touchdownCross) {
  TouchdownPosition p;
  p.shortOfRunway = touchdownAlong >= 0;
  p.rightOfCentre = touchdownCross >= 0;
  p.alongMarked = touchdownAlong > 0;
  p.crossMarked = std::fabs(touchdownCross) > runwayHalfWidthFt;
  p.alongText = p.shortOfRunway ? "FEET SHORT OF RUNWAY" : "FEET INSIDE OF RUNWAY";
  p.crossText = p.rightOfCentre ? "FEET TO RIGHT OF RUNWAY CENTER-LINE"
                                : "FEET TO LEFT OF RUNWAY CENTER-LINE";
  // Flooring before dropping the sign rounds a negative distance away from zero: -12.3 becomes 13,
  // while 12.7 becomes 12.
  p.alongFeet = std::fabs(std::floor(touchdownAlong));
  p.crossFeet = std::fabs(std::floor(touchdownCross));
  return p;
}

}  // namespace flightsim
