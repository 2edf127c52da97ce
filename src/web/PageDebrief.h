#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "recorder/Flight.h"
#include "recorder/FlightEvents.h"

namespace flightsim::web {

// Each pass keeps a sample: past this many the picture and the table would
// run to hundreds of megabytes.
inline constexpr std::uint64_t maxDebriefPasses = 500000;

// A recorded flight re-flown without a terminal, as the picture (SVG, with
// its approach card) or the table (CSV), as the program's --debrief makes
// them (src/app/DebriefRun.cpp, which the page cannot link).
struct Debriefed {
  std::string text;
  // What the player is told beside it: the flight flew differently here.
  std::string warning;
  // Why there is no debrief (a flight too long); text is then empty.
  std::string refusal;
};

// name: how the flight is called in what is said. events: the flight's
// keys and answers read as it flies (nullptr: those kept in flight).
Debriefed debriefFlight(const Flight& flight, FlightEvents* events, std::string_view name,
                        bool csv);

}  // namespace flightsim::web
