#include "debrief/PassCollector.h"

namespace flightsim::debrief {

std::string_view phaseWord(Phase phase) {
  switch (phase) {
    case Phase::departure:
      return "departure";
    case Phase::enRoute:
      return "en route";
    case Phase::approach:
      return "approach";
  }
  return "departure";
}

Phase phaseOf(const Sim& sim) {
  const FlightState& fs = sim.fs;
  if (fs.clockStep != 3) return Phase::departure;
  return fs.is(Flag::approachMode) ? Phase::approach : Phase::enRoute;
}

PassSample takeSample(const Sim& sim, int pass) {
  const FlightState& fs = sim.fs;
  PassSample s;
  s.pass = pass;
  s.phase = phaseOf(sim);
  // The departure's levers sit on rows 11 and 13, the flight's on 10 and 12.
  const float downRow = s.phase == Phase::departure ? 13 : 12;
  s.flapsDown = fs.flapsRow == downRow;
  s.wheelsDown = fs.gearRow == downRow;
  s.onGround = fs.is(Flag::onGround);
  s.clockSec = fs.clockSec;
  s.latitude = fs.latitude;
  s.longitude = fs.longitude;
  s.altitude = fs.altitude;
  s.airspeed = fs.airspeed;
  s.heading = fs.heading;
  s.groundTrack = fs.groundTrack;
  s.groundSpeed = fs.groundSpeed;
  s.vertSpeed = fs.vertSpeed;
  s.fuelLbs = fs.fuelLbs;
  s.thrustLever = fs.thrustLever;
  s.pitch = fs.pitch;
  s.rudder = fs.rudder;
  s.vorFreq = fs.vorFreq;
  s.vorRadial = fs.vorRadial;
  s.dmeDist = fs.dmeDist;
  s.locNeedle = fs.locNeedle;
  s.gsNeedle = fs.gsNeedle;
  if (s.phase == Phase::departure) {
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

void PassCollector::noteCapture(const PassSample& s) {
  if (s.phase != Phase::approach || record_.captured) return;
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
  ++reads_;
  if (sim_) {
    noteCapture(record_.passes.emplace_back(takeSample(*sim_, reads_)));
  }
  return inner_.readKey();
}

FlightRecord PassCollector::finish(const Ending& ending) {
  record_.ending = ending;
  if (sim_) {
    const PassSample end = takeSample(*sim_, reads_);
    record_.end = end;
    if (end.phase == Phase::approach && end.onGround) {
      record_.touchedDown = true;
      record_.touchdownAlong = sim_->fs.touchdownAlong;
      record_.touchdownCross = sim_->fs.touchdownCross;
    }
    noteCapture(end);
  }
  FlightRecord out = std::move(record_);
  record_ = FlightRecord{};
  return out;
}

}  // namespace flightsim::debrief
