#pragma once

// The replay's sessions, shared with the page, flown from a loaded file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/FlightFiles.h"
#include "seek/ReplaySession.h"

namespace flightsim::app {

using seek::findPass;

// The marks of a loaded flight, re-flown unseen from its file.
std::vector<debrief::MarkedPass> flightMarks(const LoadedFlight& loaded);

// A recorded flight flown again from its open file (seek::ReplaySession).
class ReplaySession : public seek::ReplaySession {
 public:
  ReplaySession(const LoadedFlight& loaded, Console& below, const ScreenModel& screen,
                ReplayConsole::After after = ReplayConsole::After::player)
      : seek::ReplaySession(
            loaded.flight, [&loaded] { return flightEvents(loaded); }, below, screen, after) {}
};

}  // namespace flightsim::app
