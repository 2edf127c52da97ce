/*
 * Chooses one key a pass from the simulation's current state: the first unmet step of the plan
 * wins, and a step is pressed again until the state shows it done.
 */
#include "support/TakeoffPilot.h"

namespace flightsim::testing {

std::string TakeoffPilot::press(const char* key) {
  ++pressed_;
  return key;
}

std::string TakeoffPilot::nextKey() {
  const FlightState& fs = sim_.fs;
  const DepartureState& dep = sim_.dep;
  if (dep.airborne != 1) {
    if (plan_.lowerFlaps && dep.flapsLowered != 1) return press("l");
    if (dep.brakesReleased != 1) return press("b");
    if (fs.thrustLever != 1) return press("f");
    if (fs.pitch == 0 && fs.airspeed >= plan_.rotateAtKnots) return press("8");
    if (fs.pitch != 0 || fs.airspeed <= 50) return {};
    if (!plan_.steerKey.empty()) return press(plan_.steerKey.c_str());
    if (plan_.holdCentreLine) {
      // Aim back at the centre line, two degrees at most; right of it is +.
      float aim = 75 - dep.lateralFt / 20;
      // At 20 feet right the aim is 74, so "4" is pressed above 74.5 and "6" below 73.5; between
      // them the heading is left alone.
      if (aim < 73) aim = 73;
      if (aim > 77) aim = 77;
      if (fs.heading > aim + 0.5f) return press("4");
      if (fs.heading < aim - 0.5f) return press("6");
    }
    return {};
  }
  // The trim keys act only once the climb-out has begun.
  if (dep.climbOut != 1) return {};
  if (plan_.raiseWheels && fs.gearRow != 11) return press("w");
  // The clean-up goes in order: flaps wait for the gear row to reach 11, and thrust waits for the
  // flaps row.
  if (plan_.raiseFlaps && fs.gearRow == 11 && fs.flapsRow != 11) return press("l");
  if (plan_.reduceThrust && fs.flapsRow == 11 && fs.thrustLever != 4) return press("s");
  return {};
}

void TakeoffPilot::fly(FakeConsole& console, int maxPasses) {
  console.keySource = [this, &console, maxPasses]() -> std::string {
    if (console.reads > maxPasses) {
      console.interruptWith = 124;
      return {};
    }
    return nextKey();
  };
}

}  // namespace flightsim::testing
