/*
 * Runs the departure first and starts the flight only if that gave no ending.
 */
#include "program/Program.h"

#include "departure/DepartureStart.h"
#include "flight/FlightStart.h"

namespace flightsim {

Ending runProgram(Sim& sim) {
  if (auto ending = departureStart(sim)) return *ending;
  return startFlight(sim);
}

}  // namespace flightsim
