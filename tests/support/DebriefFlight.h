#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "autopilot/Plan.h"
#include "debrief/PassSample.h"
#include "recorder/Flight.h"
#include "replay/FlightParts.h"
#include "support/FakeConsole.h"
#include "terminal/ScreenModel.h"

namespace flightsim::testing {

// A whole run as the debrief has it: flown by the autopilot into a flight
// file, then flown again from that file with the pass collector in front,
// the way `flightsim --debrief` does. Its record (the samples, the end and
// the ending) and the screen at the end (the report).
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

// Flies seed's run with the autopilot on con, recorded into a new flight
// file at path. The one place the tests fly a recorded flight by autopilot.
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

// A flight read from its file flown again from its parts (made from it),
// with the pass collector in front and nothing shown, as the debrief flies
// it.
struct Reflown {
  Ending ending;
  debrief::FlightRecord record;
};
Reflown reflyUnseen(const Flight& flight, FlightParts& parts);

}  // namespace flightsim::testing
