#pragma once

#include <string>

#include "sim/Sim.h"

namespace flightsim::testing {

// The name of the first number of the run's state that is not finite, or
// empty when every one is.
std::string firstNonFinite(const Sim& sim);

}  // namespace flightsim::testing
