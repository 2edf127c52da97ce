#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "debrief/PassSample.h"
#include "support/FakeConsole.h"
#include "support/FlightPilot.h"
#include "terminal/ScreenModel.h"

namespace flightsim::testing {

// A whole run as the debrief has it: flown by the test pilot into a flight
// file, then flown again from that file with the pass collector in front,
// the way `flightsim --debrief` does. Its record (the samples, the end and
// the ending) and the screen at the end (the report).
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

// Flies seed's run with the test pilot on con, recorded into a new flight
// file at path. The one place the tests' pilots fly a recorded flight.
Ending recordPilotFlight(const DebriefPlan& plan, std::uint64_t seed, FakeConsole& con,
                         const std::filesystem::path& path);

// Flies seed's run from the briefing to its end and re-flies it from its
// flight file; a failure of the calling test when the two differ in any
// sample, the ending or the final screen. onPass, when given, sees the
// emulated screen at every key read of the re-flight, as the player sees it
// then.
DebriefFlight flyForDebrief(const DebriefPlan& plan, std::uint64_t seed,
                            const std::function<void(const ScreenModel&)>& onPass = {});

// A landing at the approach of the station in row station of the table.
DebriefFlight flyForDebrief(int station, std::uint64_t seed,
                            const std::function<void(const ScreenModel&)>& onPass = {});

}  // namespace flightsim::testing
