/*
 * Turns the live state of a run into a FlightRecord, one sample per key read. readKey numbers and
 * stores a sample, lets noteCapture and the mark finder look at it, and only then waits on the
 * inner console. finish adds the closing state, moves the record out and leaves an empty one.
 */
#include "debrief/PassCollector.h"

#include "state/Levers.h"
#include "state/Phase.h"

namespace flightsim::debrief {

std::string_view phaseWord(PassPhase phase) {
  switch (phase) {
    case PassPhase::departure:
      return "departure";
    case PassPhase::enRoute:
      return "en route";
    case PassPhase::approach:
      return "approach";
  }
  return "departure";
}

PassPhase phaseOf(const Sim& sim) {
  // Tested first, so approachMode has no say while the departure runs.
  if (sim.phase == Phase::departure) return PassPhase::departure;
  return sim.fs.is(Flag::approachMode) ? PassPhase::approach : PassPhase::enRoute;
}

PassSample takeSample(const Sim& sim, int pass) {
  const FlightState& fs = sim.fs;
  PassSample s;
  s.pass = pass;
  s.phase = phaseOf(sim);
  // The lever block sits lower on the departure's screen.
  const float downRow = sim.phase == Phase::departure ? departureLeverDown : flightLeverDown;
  // An exact match: a lever on any other row counts as not down.
  s.flapsDown = fs.flapsRow == downRow;
  s.wheelsDown = fs.gearRow == downRow;
  s.onGround = fs.is(Flag::onGround);
#define FLIGHTSIM_COPY(name) s.name = fs.name;
  FLIGHTSIM_SAMPLED_NUMBERS(FLIGHTSIM_COPY)
#undef FLIGHTSIM_COPY
  if (s.phase == PassPhase::departure) {
    s.along = sim.dep.rollDistFt;
    s.across = sim.dep.lateralFt;
  } else {
    s.along = fs.rwyAlong;
    s.across = fs.rwyCross;
  }
  return s;
}

PassCollector::PassCollector(Console& inner, std::size_t expectedPasses) : inner_(inner) {
  record_.passes.reserve(expectedPasses);
}

// Keeps the first approach sample it is given and ignores later ones. It reads sim_ unchecked, so
// call it only once a run is attached.
void PassCollector::noteCapture(const PassSample& s) {
  if (s.phase != PassPhase::approach || record_.captured) return;
  // Nothing moves the position once the approach has the aircraft: it still
  // holds where the capture pass left it.
  record_.captured = true;
  record_.captureLat = s.latitude;
  record_.captureLong = s.longitude;
  record_.finalCourse = sim_->fs.finalCourse;
  record_.approachFreq = s.vorFreq;
  record_.capturePass = s.pass;
}

std::string PassCollector::readKey() {
  // Counted even before a run is attached, so the first stored sample may have a number above 1.
  ++reads_;
  if (sim_) {
    noteCapture(record_.passes.emplace_back(takeSample(*sim_, reads_)));
    marks_.see(*sim_, reads_);
  }
  return inner_.readKey();
}

FlightRecord PassCollector::finish(const Ending& ending) {
  record_.ending = ending;
  if (sim_) {
    // Shares its number with the last read: after 3 reads, passes holds 1 to 3 and end is 3 again.
    const PassSample end = takeSample(*sim_, reads_);
    record_.end = end;
    if (end.phase == PassPhase::approach && end.onGround) {
      record_.touchedDown = true;
      record_.touchdownAlong = sim_->fs.touchdownAlong;
      record_.touchdownCross = sim_->fs.touchdownCross;
    }
    // Catches a capture that came after the last key read.
    noteCapture(end);
    if (reads_ > 0) marks_.see(*sim_, reads_);
    record_.marks = marks_.marks();
  }
  marks_ = MarkFinder{};
  FlightRecord out = std::move(record_);
  record_ = FlightRecord{};
  return out;
}

}  // namespace flightsim::debrief
