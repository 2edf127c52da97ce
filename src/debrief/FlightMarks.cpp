/*
 * Records the pass at which each milestone of a flight first shows. MarkCollector counts the key
 * reads and, before passing each one on, lets MarkFinder compare the attached Sim with the marks
 * found so far. Marks are appended as they are found, so the list is in pass order. Without an
 * attached Sim the reads are still counted but nothing is marked.
 */
#include "debrief/FlightMarks.h"

#include <algorithm>

#include "state/Levers.h"

namespace flightsim::debrief {

std::string_view markName(FlightMark mark) {
  switch (mark) {
    case FlightMark::brakesReleased:
      return "BRAKES RELEASED";
    case FlightMark::liftOff:
      return "LIFT-OFF";
    case FlightMark::climbOutDone:
      return "CLIMB-OUT DONE";
    case FlightMark::enRoute:
      return "EN ROUTE";
    case FlightMark::vorTuned:
      return "VOR TUNED";
    case FlightMark::gate:
      return "GATE";
    case FlightMark::capture:
      return "CAPTURE";
    case FlightMark::thousandFeet:
      return "1000 FT";
    case FlightMark::fiveHundredFeet:
      return "500 FT";
    case FlightMark::flare:
      return "FLARE";
    case FlightMark::touchdown:
      return "TOUCHDOWN";
    case FlightMark::stopped:
      return "STOPPED";
  }
  return "";
}

// Keeps a mark from being added twice. Only vorTuned is added without asking, so it can appear
// once for each change of frequency.
bool MarkFinder::has(FlightMark m) const {
  return std::any_of(marks_.begin(), marks_.end(),
                     [m](const MarkedPass& p) { return p.mark == m; });
}

void MarkFinder::see(const Sim& sim, std::int32_t pass) {
  const FlightState& fs = sim.fs;
  if (sim.phase == Phase::departure) {
    const DepartureState& dep = sim.dep;
    if (dep.brakesReleased == 1 && !has(FlightMark::brakesReleased))
      mark(pass, FlightMark::brakesReleased);
    if (fs.altitude > 0 && !has(FlightMark::liftOff)) mark(pass, FlightMark::liftOff);
    if (dep.climbOut == 1 && fs.gearRow != departureLeverDown &&
        fs.flapsRow != departureLeverDown && !has(FlightMark::climbOutDone))
      mark(pass, FlightMark::climbOutDone);
    return;
  }
  // The first look after the departure takes the current frequency as its baseline, so a station
  // tuned earlier gives no vorTuned mark.
  if (!has(FlightMark::enRoute)) {
    mark(pass, FlightMark::enRoute);
    tuned_ = fs.vorFreq;
  }
  if (!fs.is(Flag::approachMode)) {
    if (tuned_ && fs.vorFreq != *tuned_) mark(pass, FlightMark::vorTuned);
    tuned_ = fs.vorFreq;
    if (fs.is(Flag::gateHeld) && !has(FlightMark::gate)) mark(pass, FlightMark::gate);
    return;
  }
  if (!has(FlightMark::capture)) mark(pass, FlightMark::capture);
  if (fs.altitude <= 1000 && !has(FlightMark::thousandFeet)) mark(pass, FlightMark::thousandFeet);
  if (fs.altitude <= 500 && !has(FlightMark::fiveHundredFeet))
    mark(pass, FlightMark::fiveHundredFeet);
  if (fs.is(Flag::flareStarted) && !has(FlightMark::flare)) mark(pass, FlightMark::flare);
  if (fs.is(Flag::onGround) && !has(FlightMark::touchdown)) mark(pass, FlightMark::touchdown);
  if (fs.is(Flag::onGround) && fs.airspeed <= 0 && !has(FlightMark::stopped))
    mark(pass, FlightMark::stopped);
}

std::string MarkCollector::readKey() {
  // Counted first, so the first key read is pass 1.
  ++reads_;
  if (sim_ != nullptr) finder_.see(*sim_, reads_);
  return inner_.readKey();
}

const std::vector<MarkedPass>& MarkCollector::finish() {
  // The final state is booked to the last pass read, without counting a new one.
  if (sim_ != nullptr && reads_ > 0) finder_.see(*sim_, reads_);
  return finder_.marks();
}

}  // namespace flightsim::debrief
