#include "departure/DepartureLoop.h"

#include "console/Screen.h"
#include "departure/DeparturePanel.h"
#include "departure/RunwayView.h"
#include "departure/TakeoffEnd.h"
#include "departure/TakeoffRoll.h"
#include "protocol/Protocol.h"
#include "reports/TakeoffReports.h"
#include "state/Levers.h"

namespace flightsim {
namespace {

void pitchCommand(FlightState& fs) {
  // Both pitch keys raise the nose in this phase.
  fs.pitch = fs.pitch + 10;
  if (fs.pitch > 60) fs.pitch = 60;
  fs.pitchRow = pitchRowFor(fs.pitch);
}

void flapsCommand(FlightState& fs, DepartureState& dep) {
  if (dep.climbOut == 1 && fs.gearRow == departureLeverUp) {
    fs.flapsRow = departureLeverUp;
    return;
  }
  if (dep.flapsLowered == 1) return;
  dep.flapsLowered = 1;
  fs.flapsRow = departureLeverDown;
}

}  // namespace

void decodeDepartureKey(FlightState& fs, DepartureState& dep, std::string_view key) {
  int cmd = 0;
  if (key == "F" || key == "f")
    cmd = 1;
  else if (key == "4" || key == "6")
    cmd = 2;
  else if (key == "B" || key == "b")
    cmd = 3;
  else if (key == "8" || key == "2")
    cmd = 4;
  else if (key == "L" || key == "l")
    cmd = 5;
  else if (key == "W" || key == "w")
    cmd = 6;
  else if (key == "S" || key == "s")
    cmd = 7;

  switch (cmd) {
    case 1:
      if (dep.climbOut != 1 && dep.brakesReleased != 0) fs.thrustLever = thrustMax;
      break;
    case 2:
      if (dep.climbOut != 1 && fs.airspeed > 50)
        fs.heading = fs.heading + (key == "4" ? -1.0f : 1.0f);
      break;
    case 3:
      if (dep.brakesReleased != 1) {
        dep.brakesReleased = 1;
        dep.brakeRow = departureLeverDown;
      }
      break;
    case 4:
      if (dep.climbOut != 1 && fs.airspeed > 50) pitchCommand(fs);
      break;
    case 5:
      flapsCommand(fs, dep);
      break;
    case 6:
      if (dep.climbOut == 1) fs.gearRow = departureLeverUp;
      break;
    case 7:
      if (dep.climbOut == 1 && fs.flapsRow == departureLeverUp) fs.thrustLever = thrustClimb;
      break;
    default:
      break;
  }
}

DeparturePass runDeparturePass(Sim& sim, bool fullPass) {
  Console& out = sim.console;
  if (fullPass) drawRunwayView(sim);
  writeText(out, cursorOff);
  refreshDeparturePanel(sim);
  const std::string key = out.readKey();
  // Every key read is acted on before an interruption ends the pass, in both
  // phases. The flight file keeps each key read and says only at which pass
  // the run stopped: in the flight a stop can come inside the prompt a key
  // opened, after the key has acted, so a replay reproduces the run only if
  // the key of the stopping pass always acts. A host's read that is cut short
  // returns no key, and an opened prompt returns at once without an answer.
  if (!key.empty()) decodeDepartureKey(sim.fs, sim.dep, key);
  if (const int status = out.interruption()) return DeparturePass::end(Ending::interrupted(status));
  return showDepartureStep(sim, departureStep(sim.fs, sim.dep, sim.tables, sim.random));
}

DeparturePass showDepartureStep(Sim& sim, const DepartureStep& step) {
  using Next = DepartureStep::Next;
  if (step.leverBlockBack) drawLeverBlockLabels(sim);
  if (step.liftOffSweep) {
    // The runway view gives way to the sky.
    for (int r = 10; r <= 22; ++r) writeTextAt(sim.console, r, 0, blankRun(80));
    drawHorizon(sim);
  }
  switch (step.next) {
    case Next::fullPass:
      return DeparturePass::full();
    case Next::shortPass:
      break;
    case Next::takeoffFailure:
      return DeparturePass::end(reportTakeoffFailure(sim));
    case Next::trimAbort:
      return DeparturePass::end(printAbortReport(sim));
    case Next::startFlight:
      return DeparturePass::handOver();
  }
  return DeparturePass::brief();
}

std::optional<Ending> runDepartureLoop(Sim& sim) {
  bool fullPass = true;
  for (;;) {
    const DeparturePass pass = runDeparturePass(sim, fullPass);
    switch (pass.next) {
      case DeparturePass::Next::fullPass:
        fullPass = true;
        break;
      case DeparturePass::Next::shortPass:
        fullPass = false;
        break;
      case DeparturePass::Next::ended:
        return pass.ending;
      case DeparturePass::Next::startFlight:
        return std::nullopt;
    }
  }
}

}  // namespace flightsim
