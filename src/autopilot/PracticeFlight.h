#pragma once

#include <optional>
#include <string_view>

#include "autopilot/AutopilotConsole.h"
#include "state/Ending.h"
#include "state/RandomSource.h"
#include "sim/Sim.h"

namespace flightsim::autopilot {

// "gate" or "final"; nothing for any other name.
std::optional<PracticePoint> practicePointNamed(std::string_view name);

// A run that starts at a practice point: the autopilot flies everything
// before it back to back and unseen, writing only to its emulated screen;
// there the host gets the whole picture and the controls, and the flight
// goes on as any other to its report.
class PracticeFlight {
 public:
  PracticeFlight(Console& host, RandomSource& random, const ApproachChart& chart,
                 PracticePoint point);
  PracticeFlight(const PracticeFlight&) = delete;
  PracticeFlight& operator=(const PracticeFlight&) = delete;

  // Flies from the briefing to the point (once; later calls say how that
  // went). True when it got there: sim() then holds the state of the
  // point's pass at its key read, the panel drawn, before any key acts.
  // False when the run ended first, stopped by the host (ending() says how),
  // or when the point was not found in good time (ending() is then
  // Ending::interrupted(AutopilotConsole::lostStatus)).
  bool reach();
  const Ending& ending() const { return ending_; }

  // From the point on: the picture on the host, the host's keys from the
  // point's pass on, and the flight to its end.
  Ending flyOn();

  Sim& sim() { return sim_; }
  const AutopilotConsole& console() const { return console_; }

  // Far more passes than the farthest approach takes.
  static constexpr int maxReads = 20000;

 private:
  AutopilotConsole console_;
  Sim sim_;
  Ending ending_{};
  bool flown_ = false;
  bool reached_ = false;
};

}  // namespace flightsim::autopilot
