#include "flight/FlightLoop.h"

namespace flightsim {

// Interim until the dynamics and receivers land.
Ending runFlightLoop(Sim&) {
  return Ending::outcome(0);
}
std::optional<Ending> runFlightPass(Sim&) {
  return Ending::outcome(0);
}
void decodeFlightKey(Sim&, std::string_view) {}

}  // namespace flightsim
