/*
 * Keeps the simulated time: advanceClock moves and shows it, then measureDt takes the difference
 * from the previous pass, so a second measureDt without a step between gives 0.
 */
#include "console/Clock.h"

#include <cmath>
#include <cstdint>

#include "console/Screen.h"

namespace flightsim {

int clockValue(float clockSec) {
  // Each step divides as written; multiplying by 1/3600 rounds differently.
  const std::int64_t hours = static_cast<std::int64_t>(std::floor(clockSec / 3600.0f));
  const std::int64_t minutes =
      static_cast<std::int64_t>(std::floor(clockSec / 60.0f - static_cast<float>(60 * hours)));
  const std::int64_t seconds = static_cast<std::int64_t>(
      std::floor(clockSec - static_cast<float>(60 * minutes) - static_cast<float>(3600 * hours)));
  // For 3725 s: 1 hour, 62 - 60 = 2 minutes and 3725 - 120 - 3600 = 5 seconds, which gives 10205.
  return static_cast<int>(10000 * hours + 100 * minutes + seconds);
}

void advanceClock(Console& out, FlightState& fs) {
  fs.clockSec = fs.clockSec + fs.clockStep;
  printField(out, 0, 67, "######", static_cast<float>(clockValue(fs.clockSec)));
}

void measureDt(FlightState& fs) {
  fs.dt = fs.clockSec - fs.prevClockSec;
  fs.prevClockSec = fs.clockSec;
}

}  // namespace flightsim
