/*
 * Flies a flight again and returns the refusal alone, or a warning line, empty when there is none,
 * with the table or picture after it.
 */
#include "web/PageDebrief.h"

#include "reflight/DebriefText.h"
#include "reflight/Reflight.h"

namespace flightsim::web {

std::string pageDebrief(const Flight& flight, std::string_view name, bool csv) {
  const reflight::Reflown flown = reflight::reflyFlight(flight, nullptr, name);
  if (!flown.refusal.empty()) return flown.refusal + "\n";
  const std::string text = csv ? reflight::tableText(flown) : reflight::pictureText(flight, flown);
  return flown.warning + "\n" + text;
}

}  // namespace flightsim::web
