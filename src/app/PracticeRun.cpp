// A practice start: the autopilot flies the way to the gate or the final
// unseen and back to back, then the player has the controls, the whole
// picture drawn, for the rest of an ordinary flight.
#include "app/FlightFiles.h"
#include "app/Runs.h"
#include "autopilot/KeyCaption.h"
#include "autopilot/PilotKeys.h"
#include "replay/PassWatch.h"
#include "replay/ReplayConsole.h"

namespace flightsim::app {

namespace {

StartPoint startOf(autopilot::PracticePoint point) {
  return point == autopilot::PracticePoint::gate ? StartPoint::gate : StartPoint::final;
}

}  // namespace

int runPractice(const Options& options, const Environment& env) {
  const std::optional<autopilot::ApproachChart> chart = approachChart(options);
  if (!chart) return exitstatus::badOption;
  int status = 0;
  std::optional<TerminalFlight> flight = takeTerminal(options, env, status);
  if (!flight) return status;
  TerminalHost& host = *flight->host;
  autopilot::PilotKeys pilot(*chart, {}, autopilot::PilotKeys::practice(options.start));
  // The row under the picture follows the player's passes: the gate's task
  // until the ILS has the aircraft, then the final's.
  autopilot::PracticeCaption caption(options.start, *chart,
                                     [&host](const std::string& c) { host.setCaption(c); });
  PassWatch player(host, [&] { caption.look(host.screen()); });
  ReplayConsole practice(player, host.screen());
  practice.addPart(pilot);
  RecordingConsole rec(practice);
  // The file begins at the hand-over: the autopilot's way there flies
  // again from the seed, so only the player's keys are recorded, passes
  // still counted from the departure.
  practice.onHandOver([&](const HandOver& h) {
    rec.recordFromHandOver(
        openWriter(flight->target, newFlightHeader(flight->seed, flight->pace,
                                                   startOf(options.start), chart->freq)),
        h.pass);
  });
  status = flyRecorded(*flight, rec);
  // Stopped on the way there (a signal) is the stop's own status.
  if (!pilot.reachedAt() && host.interruption() == 0) {
    std::string why = "the autopilot did not reach the practice start with seed ";
    appendUnsigned(why, flight->seed);
    say(why + ": fly this one from the briefing, or try another seed");
    return exitstatus::failed;
  }
  return status;
}

}  // namespace flightsim::app
