#include "autopilot/PracticeFlight.h"

#include "flight/FlightLoop.h"
#include "program/Program.h"

namespace flightsim::autopilot {

std::optional<PracticePoint> practicePointNamed(std::string_view name) {
  if (name == "gate") return PracticePoint::gate;
  if (name == "final") return PracticePoint::final;
  return std::nullopt;
}

namespace {

AutopilotConsole::Options unseenUntil(PracticePoint point) {
  AutopilotConsole::Options o;
  o.unseen = true;
  o.stopAt = point;
  o.maxReads = PracticeFlight::maxReads;
  return o;
}

}  // namespace

PracticeFlight::PracticeFlight(Console& host, RandomSource& random, const ApproachChart& chart,
                               PracticePoint point)
    : console_(host, chart, FlightPlan{}, unseenUntil(point)), sim_(console_, random) {}

bool PracticeFlight::reach() {
  if (!flown_) {
    flown_ = true;
    ending_ = runProgram(sim_);
    reached_ = console_.atPoint();
  }
  return reached_;
}

Ending PracticeFlight::flyOn() {
  if (!reach()) return ending_;
  console_.reveal();
  console_.stop();
  // The point's pass runs again from its start: its panel refresh draws the
  // same values, and the host's key acts.
  return runFlightLoop(sim_);
}

}  // namespace flightsim::autopilot
