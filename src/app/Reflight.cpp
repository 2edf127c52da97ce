/*
 * Flies a loaded flight again and says its warnings, the file's before the flight's.
 */
#include "app/Reflight.h"

namespace flightsim::app {

reflight::Reflown reflyLoaded(const LoadedFlight& loaded) {
  // Held here through the call, since reflyFlight gets only a raw pointer.
  const std::unique_ptr<FlightStream> events = flightEvents(loaded);
  return reflight::reflyFlight(loaded.flight, events.get(), loaded.name);
}

void sayWarnings(const LoadedFlight& loaded, const reflight::Reflown& flown) {
  for (const std::string& w : loaded.warnings) say("warning: " + w);
  if (!flown.warning.empty()) say("warning: " + flown.warning);
}

}  // namespace flightsim::app
