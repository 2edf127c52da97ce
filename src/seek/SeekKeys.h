#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "debrief/FlightMarks.h"
#include "hostkeys/ReplayHost.h"
#include "sim/Sim.h"

namespace flightsim::seek {

// The keys that go to another pass, in a replay and in the demo: , . one
// pass, < > ten, [ ] the event before or after. The pass a key goes to from
// pass, at most last; nothing when it stays.
std::optional<std::uint64_t> seekTarget(char key, std::uint64_t pass, std::uint64_t last,
                                        const std::vector<debrief::MarkedPass>& marks);

// The seek keys the host (the terminal or the page) kept since the last pass, taken in the order
// typed: each goes on from where the one before went, and the pass is flown to once; , and . leave
// the run paused there. Keys that go nowhere give pass itself (the run stays on it, paused if it
// was), but for a last . (the pass flies on).
std::optional<std::uint64_t> takeSeekKeys(ReplayHost& host, std::uint64_t pass, std::uint64_t last,
                                          const std::vector<debrief::MarkedPass>& marks);

// Where a run stands, for the row under the picture: the pass of last, the
// phase (when there is a state) and the next mark after pass, if known
// ("312/594  EN ROUTE  NEXT: GATE").
std::string positionText(std::uint64_t pass, std::uint64_t last, const Sim* sim,
                         const std::vector<debrief::MarkedPass>& marks);

}  // namespace flightsim::seek
