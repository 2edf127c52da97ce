#include "debrief/LandingPosition.h"

#include <cmath>

#include "debrief/NumberText.h"

namespace flightsim::debrief {
namespace {

std::string feetText(float feet, std::string_view words) {
  std::string out;
  appendRounded(out, std::fabs(std::floor(static_cast<double>(feet))), 0);
  out.push_back(' ');
  out.append(words);
  return out;
}

}  // namespace

ReportedPosition reportedPosition(float touchdownAlong, float touchdownCross) {
  ReportedPosition p;
  p.along = feetText(touchdownAlong,
                     touchdownAlong >= 0 ? "FEET SHORT OF RUNWAY" : "FEET INSIDE OF RUNWAY");
  p.cross = feetText(touchdownCross, touchdownCross >= 0 ? "FEET TO RIGHT OF RUNWAY CENTER-LINE"
                                                         : "FEET TO LEFT OF RUNWAY CENTER-LINE");
  p.alongMarked = touchdownAlong > 0;
  p.crossMarked = std::fabs(touchdownCross) > 100;
  return p;
}

}  // namespace flightsim::debrief
