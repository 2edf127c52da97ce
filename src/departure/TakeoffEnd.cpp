/*
 * Runs one climb-out pass. The speed gained for raised wheels and flaps is added before the climb
 * is computed, so it also steepens the climb.
 */
#include "departure/TakeoffEnd.h"

#include "state/Levers.h"

namespace flightsim {

DepartureStep checkTrimSequence(FlightState& fs, DepartureState& dep) {
  using Next = DepartureStep::Next;
  DepartureStep step;
  if (dep.climbOut != 1) {
    dep.climbOut = 1;
    step.leverBlockBack = true;
    dep.leverBlockHidden = 0;
  }
  bool trimmed = false;
  if (fs.gearRow == departureLeverUp) {
    fs.airspeed = fs.airspeed + 5;
    if (fs.flapsRow == departureLeverUp) {
      fs.airspeed = fs.airspeed + 5;
      if (fs.thrustLever == thrustClimb && fs.altitude > 1800) {
        step.next = Next::startFlight;
        return step;
      }
      trimmed = true;
    }
  }
  // Tests the height the previous pass reached. With wheels and flaps up, the climb continues at
  // any thrust.
  if (!trimmed && fs.altitude >= 1200) {
    step.next = Next::trimAbort;
    return step;
  }
  burnDepartureFuel(fs);
  updateVertSpeed(fs);
  updateAltitude(fs);
  step.next = Next::shortPass;
  return step;
}

}  // namespace flightsim
