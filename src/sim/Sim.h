#pragma once

#include "console/Console.h"
#include "state/ConstantData.h"
#include "state/DepartureState.h"
#include "state/FlightState.h"
#include "state/RandomSource.h"
#include "state/Tables.h"

namespace flightsim {

// One run's whole context: the state, the tables, the console and the random
// source. Many can exist side by side.
struct Sim {
  Sim(Console& c, RandomSource& r) : console(c), random(r) {}

  Console& console;
  RandomSource& random;
  FlightState fs;
  DepartureState dep;
  Tables tables;
  ConstantData data;

  // Sets every field and table to 0 or empty; the console, the random source
  // and the data source's read position are left alone.
  void resetState() {
    fs = FlightState{};
    dep = DepartureState{};
    tables = Tables{};
  }
};

}  // namespace flightsim
