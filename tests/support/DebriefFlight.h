#pragma once

#include <cstdint>
#include <functional>

#include "autopilot/Plan.h"
#include "debrief/PassSample.h"
#include "terminal/ScreenModel.h"

namespace flightsim::testing {

// A whole run flown in process by the autopilot with the pass collector in
// front of it: its record (the samples, the end and the ending) and the
// screen at the end (the report).
struct DebriefFlight {
  debrief::FlightRecord record;
  ScreenModel finalScreen;
};

// How the autopilot flies; the default is a clean landing at 112.8.
struct DebriefPlan {
  autopilot::FlightPlan flight;
  float approach = 112.8f;
  int maxPasses = 20000;  // then the run is interrupted (status 124)
};

// The frequency of the station in row station of the station table.
float stationFrequency(int station);

// Flies seed's run from the briefing to its end; onPass, when given, sees
// the emulated screen at every key read, as the player sees it then.
DebriefFlight flyForDebrief(const DebriefPlan& plan, std::uint64_t seed,
                            const std::function<void(const ScreenModel&)>& onPass = {});

// A landing at the approach of the station in row station of the table.
DebriefFlight flyForDebrief(int station, std::uint64_t seed,
                            const std::function<void(const ScreenModel&)>& onPass = {});

}  // namespace flightsim::testing
