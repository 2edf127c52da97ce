#include "debrief/LandingPosition.h"

#include "debrief/NumberText.h"
#include "reports/TouchdownPosition.h"

namespace flightsim::debrief {
namespace {

std::string feetText(float wholeFeet, std::string_view words) {
  std::string out;
  appendRounded(out, static_cast<double>(wholeFeet), 0);
  out.push_back(' ');
  out.append(words);
  return out;
}

}  // namespace

ReportedPosition reportedPosition(float touchdownAlong, float touchdownCross) {
  const TouchdownPosition t = touchdownPosition(touchdownAlong, touchdownCross);
  ReportedPosition p;
  p.along = feetText(t.alongFeet, t.alongText);
  p.cross = feetText(t.crossFeet, t.crossText);
  p.alongMarked = t.alongMarked;
  p.crossMarked = t.crossMarked;
  return p;
}

}  // namespace flightsim::debrief
