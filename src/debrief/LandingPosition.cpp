/*
 * Puts the touchdown point and the title above it into the report's words, taking figures, wording
 * and marking from touchdownPosition.
 */
#include "debrief/LandingPosition.h"

#include "debrief/NumberText.h"
#include "reports/ReportTitles.h"
#include "reports/Reports.h"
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

// The report's title without its frame of dashes.
std::string_view titleWords(std::string_view framed) {
  constexpr std::string_view dashes = "---- ";
  // Each end is trimmed by itself, so "---- LANDING POSITION ----" becomes "LANDING POSITION" and
  // a title without dashes comes back whole.
  if (framed.starts_with(dashes)) framed.remove_prefix(dashes.size());
  if (framed.ends_with(" ----")) framed.remove_suffix(5);
  return framed;
}

}  // namespace

std::string_view positionTitle(const std::optional<Ending>& ending) {
  // A crash needs an outcome whose report shows a position that is not a landing. A run without an
  // ending gets the landing title.
  const bool crash = ending && ending->kind == Ending::Kind::outcome &&
                     reportShowsPosition(ending->code) && !reportPositionIsLanding(ending->code);
  return titleWords(crash ? crashTitle : landingTitle);
}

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
