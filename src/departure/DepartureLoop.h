#pragma once

#include <optional>
#include <string_view>

#include "departure/TakeoffRoll.h"
#include "sim/Sim.h"
#include "state/Ending.h"

namespace flightsim {

// How a departure pass ends.
struct DeparturePass {
  enum class Next { fullPass, shortPass, ended, startFlight };
  Next next = Next::shortPass;
  Ending ending{};  // when next is ended

  static DeparturePass full() { return {Next::fullPass, {}}; }
  static DeparturePass brief() { return {Next::shortPass, {}}; }
  static DeparturePass end(Ending e) { return {Next::ended, e}; }
  static DeparturePass handOver() { return {Next::startFlight, {}}; }
};

// Passes from the first full pass after the briefing until the departure
// ends; nothing when the flight phase takes over.
std::optional<Ending> runDepartureLoop(Sim& sim);

// One pass; full passes begin by drawing the runway view.
DeparturePass runDeparturePass(Sim& sim, bool fullPass);

// The end of a pass: what its step changed on the screen, then the next
// pass, or the report that ends the run.
DeparturePass showDepartureStep(Sim& sim, const DepartureStep& step);

void decodeDepartureKey(FlightState& fs, DepartureState& dep, std::string_view key);

}  // namespace flightsim
