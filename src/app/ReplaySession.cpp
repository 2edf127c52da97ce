/*
 * Gets a loaded flight's marks by handing the seek code a stream maker.
 */
#include "app/ReplaySession.h"

namespace flightsim::app {

std::vector<debrief::MarkedPass> flightMarks(const LoadedFlight& loaded) {
  return seek::flightMarks(loaded.flight, [&loaded] { return flightEvents(loaded); });
}

}  // namespace flightsim::app
