#pragma once

#include <cstdint>
#include <functional>

#include "debrief/PassSample.h"
#include "support/FlightPilot.h"
#include "terminal/ScreenModel.h"

namespace flightsim::testing {

// A whole run flown in process with the pass collector in front of the
// console: its record (the samples, the end and the ending) and the screen
// at the end (the report).
struct DebriefFlight {
  debrief::FlightRecord record;
  ScreenModel finalScreen;
};

// How the pilot flies; the default is a clean landing.
struct DebriefPlan {
  FlightPlan flight;
  TakeoffPlan takeoff;
  int maxPasses = 20000;  // then the run is interrupted (status 124)
};

// Flies seed's run from the briefing to its end; onPass, when given, sees
// the emulated screen at every key read, as the player sees it then.
DebriefFlight flyForDebrief(const DebriefPlan& plan, std::uint64_t seed,
                            const std::function<void(const ScreenModel&)>& onPass = {});

// A landing at the approach of the station in row station of the table.
DebriefFlight flyForDebrief(int station, std::uint64_t seed,
                            const std::function<void(const ScreenModel&)>& onPass = {});

}  // namespace flightsim::testing
