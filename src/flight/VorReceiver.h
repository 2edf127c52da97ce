#pragma once

#include "sim/Sim.h"

namespace flightsim {

// One en-route pass of the VOR/DME receiver: station lookup by exact
// frequency, radial and distance, TO/FROM flag, needle and DME, the approach
// gate and its lamp, and the capture that hands the flight to the ILS.
void vorReceiver(Sim& sim);

}  // namespace flightsim
