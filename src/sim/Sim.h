#pragma once

#include "console/Console.h"
#include "state/ConstantData.h"
#include "state/DepartureState.h"
#include "state/FlightState.h"
#include "state/Phase.h"
#include "state/RandomSource.h"
#include "state/Tables.h"

namespace flightsim {

// One run's whole context: the state, the tables, the console and the random
// source. Many can exist side by side.
struct Sim {
  Sim(Console& c, RandomSource& r) : console(c), random(r) {}

  Console& console;
  RandomSource& random;
  // Set by each phase's start-up; the state's fields depend on it (the lever
  // rows above all), so whoever reads them asks this first.
  Phase phase = Phase::departure;
  FlightState fs;
  DepartureState dep;
  Tables tables;
  ConstantData data;

  // Sets every field and table to 0 or empty and the phase to the departure;
  // the console, the random source and the data source's read position are
  // left alone.
  void resetState() {
    phase = Phase::departure;
    fs = FlightState{};
    dep = DepartureState{};
    tables = Tables{};
  }
};

}  // namespace flightsim
