/*
 * Maps the way a run ended to a short fixed title, and tells which outcome reports carry a
 * touchdown block. The titles are constant text, so the returned views stay valid for the whole
 * program.
 */
#include "reports/ReportTitles.h"

namespace flightsim {

namespace {

// Codes 4 and 5 open with the same line; the flare altitude that sets them
// apart is added to tell them apart in a list.
constexpr std::string_view outcomeTitles[] = {
    "YOU MADE IT",
    "YOU FLEW INTO THE GROUND",
    "YOU ACCIDENTLY STALLED THE AIRCRAFT DURING FINAL APPROACH",
    "YOU FLEW INTO THE GROUND DURING FINAL APPROACH",
    "YOU FLARED AT TOO HIGH AN ALTITUDE (ABOVE 100 FEET)",
    "YOU FLARED AT TOO HIGH AN ALTITUDE (80 TO 100 FEET)",
    "YOU FORGOT TO LOWER THE LANDING GEAR",
    "YOU FAILED TO TOUCH DOWN INSIDE THE RUNWAY",
    "YOU FAILED TO EXECUTE A FLAIR PRIOR TO TOUCHING DOWN",
    "YOU ROLLED OFF THE RUNWAY AFTER TOUCHING DOWN",
    "YOUR MISSED APPROACH SIGNAL IS ACKNOWLEDGED",
};

// Taken from the table, so the range check in reportTitle() follows it: 11 titles allow codes 0 to
// 10, and 11 gives an empty title.
constexpr int outcomeCount = static_cast<int>(sizeof outcomeTitles / sizeof outcomeTitles[0]);

}  // namespace

std::string_view reportTitle(int code) {
  if (code < 0 || code >= outcomeCount) return {};
  return outcomeTitles[code];
}

std::string_view takeoffFailureTitle(int code) {
  switch (code) {
    case 1:
      return "TAKEOFF FAILED: THE TAIL-END OF THE FUSELAGE SCRAPED THE RUNWAY";
    case 2:
      return "TAKEOFF FAILED: OFF THE RUNWAY OR PAST ITS END";
    default:
      return {};
  }
}

std::string_view trimAbortTitle() {
  return "FLIGHT ABORTED";
}

// There is no default case, so a compiler can warn when a new kind is not handled. An interruption
// leaves the switch and gets the empty title.
std::string_view endingTitle(const Ending& ending) {
  switch (ending.kind) {
    case Ending::Kind::takeoffFailure:
      return takeoffFailureTitle(ending.code);
    case Ending::Kind::trimAbort:
      return trimAbortTitle();
    case Ending::Kind::outcome:
      return reportTitle(ending.code);
    case Ending::Kind::interrupted:
      break;
  }
  return {};
}

// Keep this in step with the reports that call printPositionBlock(). Codes 1 and 10 are out
// because a crash en route and a missed approach print no touchdown point.
bool reportShowsPosition(int code) {
  return code == 0 || (code >= 2 && code <= 9);
}

// Code 6, the belly landing, is left out because its report uses the crash title.
bool reportPositionIsLanding(int code) {
  return code == 0 || (code >= 7 && code <= 9);
}

}  // namespace flightsim
