#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "debrief/FlightMarks.h"
#include "recorder/Flight.h"
#include "replay/FlightParts.h"
#include "replay/ReplayConsole.h"
#include "sim/Sim.h"
#include "state/Ending.h"

namespace flightsim::seek {

// What the player is told after a replay of flight (called name) about how
// it went: its parts and replay console of the last round, and the ending,
// if the run ended.
std::vector<std::string> replayNotes(std::string_view name, const Flight& flight,
                                     const FlightParts& parts, const ReplayConsole& replay,
                                     const std::optional<Ending>& ending);

// Where a replay stands, for the row under the picture: where the flight
// started (nothing for the briefing), then its position
// ("REPLAY 312/594  EN ROUTE  NEXT: GATE").
std::string replayPosition(const FlightHeader& h, std::uint64_t pass, std::uint64_t last,
                           const Sim* sim, const std::vector<debrief::MarkedPass>& marks);

}  // namespace flightsim::seek
