#pragma once

#include <string>
#include <vector>

#include "app/FlightFiles.h"
#include "debrief/PassSample.h"
#include "state/Ending.h"

namespace flightsim::app {

// Each pass keeps a sample: past this many the picture and the table would
// run to hundreds of megabytes.
inline constexpr std::uint64_t maxReflownPasses = 500000;

// A loaded flight flown again without a terminal, a sample a pass.
struct Reflight {
  debrief::FlightRecord record;
  Ending ending;
  // The file's keys ran out before the game ended (a flight cut short).
  bool ranOut = false;
  // What to say about it: the file's own warnings, then how the flight
  // flew otherwise than recorded.
  std::vector<std::string> warnings;
};

Reflight reflyFlight(const LoadedFlight& loaded);

}  // namespace flightsim::app
