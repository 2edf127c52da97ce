#include "flight/FlightStart.h"

namespace flightsim {

Ending startFlight(Sim&) { return Ending::outcome(0); }

}  // namespace flightsim
