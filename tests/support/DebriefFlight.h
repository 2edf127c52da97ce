#pragma once

#include <cstdint>
#include <functional>

#include "debrief/PassSample.h"
#include "terminal/ScreenModel.h"

namespace flightsim::testing {

// A whole run flown in process with the pass collector in front of the
// console: its record (the samples, the end and the ending) and the screen
// at the end (the report).
struct DebriefFlight {
  debrief::FlightRecord record;
  ScreenModel finalScreen;
};

// Flies seed's run from the briefing to a landing at the approach of the
// station in row station of the table; onPass, when given, sees the
// emulated screen at every key read, as the player sees it then.
DebriefFlight flyForDebrief(int station, std::uint64_t seed,
                            const std::function<void(const ScreenModel&)>& onPass = {});

}  // namespace flightsim::testing
