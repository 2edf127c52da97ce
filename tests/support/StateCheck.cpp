/*
 * Passes over the numbers of sim.fs and then sim.dep, keeping the first name whose value is
 * infinite or NaN.
 */
#include "support/StateCheck.h"

#include <cmath>

namespace flightsim::testing {

std::string firstNonFinite(const Sim& sim) {
  std::string bad;
  const auto check = [&bad](const char* name, float value) {
    if (bad.empty() && !std::isfinite(value)) bad = name;
  };
  forEachNumber(sim.fs, check);
  forEachNumber(sim.dep, check);
  return bad;
}

}  // namespace flightsim::testing
