#pragma once

#include "state/FlightState.h"
#include "state/Tables.h"

namespace flightsim {

// One en-route pass of the VOR/DME receiver: station lookup by exact
// frequency, radial and distance, TO/FROM flag, needle and DME, the approach
// gate and its lamp, and the capture that hands the flight to the ILS.
// True when a station was received this pass (also on the capture pass):
// then the pass shows the gate's lamp (drawMarkerLamp); otherwise the lamp
// keeps what it showed.
bool vorReceiver(FlightState& fs, const Tables& tables);

}  // namespace flightsim
