#include "flight/FlightLoop.h"

#include <algorithm>

#include "console/Clock.h"
#include "console/Screen.h"
#include "flight/Approach.h"
#include "flight/ApproachView.h"
#include "flight/DeadReckon.h"
#include "flight/Dynamics.h"
#include "flight/FlightPanel.h"
#include "flight/Touchdown.h"
#include "flight/VorReceiver.h"
#include "protocol/Protocol.h"
#include "reports/Reports.h"
#include "state/Levers.h"

namespace flightsim {
namespace {

enum class Entry { frequency, radial };

// Stops the loop for a typed number at (14, 55); the clock stands still
// meanwhile. Escape leaves the value as it was.
void numberEntry(Sim& sim, Entry entry) {
  Console& out = sim.console;
  FlightState& fs = sim.fs;
  const bool freq = entry == Entry::frequency;
  writeTextAt(out, 14, 55, freq ? cursorOn : revOff);
  writeText(out, freq ? revOff : cursorOn);
  // The answer may fill the cells that clearing the prompt covers, no more.
  const std::string_view prompt = freq ? "VOR FREQ " : "VOR RADIAL ";
  const int cleared = freq ? 16 : 14;
  const auto value = out.readNumber(prompt, cleared - static_cast<int>(prompt.size()));
  if (value) (freq ? fs.vorFreq : fs.vorRadial) = value->value;
  writeTextAt(out, 14, 55, blankRun(cleared));
  writeLine(out, cursorOff);
  // The prompt stands over the runway lights of row 14 once they are drawn.
  if (fs.runwayInSight == 1) writeLineAt(out, 14, 49, sim.tables.runwayPic[1]);
}

}  // namespace

void decodeFlightKey(Sim& sim, std::string_view key) {
  FlightState& fs = sim.fs;
  if (key == "5") {
    fs.rudder = 0;
    return;
  }
  if (key == "F" || key == "f" || key == "S" || key == "s") {
    fs.thrustLever = fs.thrustLever + ((key == "F" || key == "f") ? -1.0f : 1.0f);
    fs.thrustLever = std::clamp(fs.thrustLever, float{thrustMax}, float{thrustReverse});
  } else if (key == "4" || key == "6") {
    fs.rudder = fs.rudder + (key == "6" ? 1.0f : -1.0f);
    fs.rudder = std::clamp(fs.rudder, -4.0f, 4.0f);
  } else if (key == "8" || key == "2") {
    const float step = fs.flapsRow == flightLeverDown ? 1.0f : 5.0f;
    fs.pitch = key == "2" ? fs.pitch + step : fs.pitch - step;
    fs.pitch = std::clamp(fs.pitch, -40.0f, 40.0f);
    fs.pitchRow = pitchRowFor(fs.pitch);
  } else if (key == "W" || key == "w") {
    fs.gearRow = fs.gearRow == flightLeverUp ? flightLeverDown : flightLeverUp;
  } else if (key == "V" || key == "v") {
    numberEntry(sim, Entry::frequency);
  } else if (key == "R" || key == "r") {
    numberEntry(sim, Entry::radial);
  } else if (key == "L" || key == "l") {
    fs.flapsRow = fs.flapsRow == flightLeverUp ? flightLeverDown : flightLeverUp;
  } else if (key == "A" || key == "a") {
    fs.flag(Flag::autoRadial) = 1;
  } else if (key == "Q" || key == "q") {
    if (fs.is(Flag::onGround)) fs.thrustLever = thrustReverse;
  } else if (key == "M" || key == "m") {
    if (fs.is(Flag::approachMode)) fs.flag(Flag::missedApproach) = 1;
  } else if (key == "0") {
    // On final the nose comes up a degree, which begins the flare.
    fs.pitch = fs.is(Flag::approachMode) ? 1.0f : 0.0f;
    fs.pitchRow = pitchRowFor(fs.pitch);
  }
}

std::optional<Ending> runFlightPass(Sim& sim) {
  Console& out = sim.console;
  FlightState& fs = sim.fs;
  writeLine(out, cursorOff);
  refreshFlightPanel(sim);
  const std::string key = out.readKey();
  // Every key read is acted on before an interruption ends the pass (see
  // runDeparturePass).
  if (!key.empty()) decodeFlightKey(sim, key);
  if (const int status = out.interruption()) return Ending::interrupted(status);
  advanceClock(out, fs);
  measureDt(fs);

  // The models, in their fixed order.
  burnFuel(fs);
  turnByRudder(fs);
  rudderNeedle(fs);
  if (fs.thrustLever == thrustReverse)
    reverseThrust(fs);
  else
    thrustAirspeed(fs);
  climbRate(fs);
  integrateAltitude(fs);
  const bool onApproach = fs.is(Flag::approachMode);
  ApproachStep approach;
  bool stationReceived = false;
  bool ended = false;
  if (onApproach) {
    approach = approachStep(fs);
  } else {
    deadReckon(fs, sim.tables.winds);
    stationReceived = vorReceiver(fs, sim.tables);
    if (fs.altitude <= 0) {
      fs.outcome = 1;
      ended = true;
    }
  }
  // The receiver may have handed the flight to the ILS on this very pass.
  if (!ended && fs.is(Flag::approachMode)) ended = checkApproachEnd(fs);

  // What the pass shows.
  if (onApproach)
    drawApproach(sim, approach);
  else if (stationReceived)
    drawMarkerLamp(out, fs);
  if (ended) return reportOutcome(sim);
  return std::nullopt;
}

Ending runFlightLoop(Sim& sim) {
  for (;;) {
    if (auto ending = runFlightPass(sim)) return *ending;
  }
}

}  // namespace flightsim
