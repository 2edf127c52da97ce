#pragma once

#include "app/FlightFiles.h"
#include "reflight/Reflight.h"

namespace flightsim::app {

// A loaded flight flown again unseen, its keys read from its open file as
// it flies.
reflight::Reflown reflyLoaded(const LoadedFlight& loaded);

// The file's own warnings (a torn last line, another version), then how it
// flew otherwise than recorded, each said as a warning.
void sayWarnings(const LoadedFlight& loaded, const reflight::Reflown& flown);

}  // namespace flightsim::app
