// The demo flight: the autopilot flies the whole flight at the chosen
// pace, saying under the picture what it does, until the player takes over.
#include "app/FlightFiles.h"
#include "app/Runs.h"
#include "autopilot/CaptionedPilot.h"
#include "autopilot/PilotKeys.h"
#include "replay/ReplayConsole.h"

namespace flightsim::app {

int runDemo(const Options& options, const Environment& env) {
  const std::optional<autopilot::ApproachChart> chart = approachChart(options);
  if (!chart) return exitstatus::badOption;
  int status = 0;
  std::optional<TerminalFlight> flight = takeTerminal(options, env, status);
  if (!flight) return status;
  TerminalHost& host = *flight->host;
  autopilot::PilotKeys pilot(*chart, {}, {});
  autopilot::CaptionedPilot captioned(pilot, [&host](const std::string& c) { host.setCaption(c); });
  captioned.begin();
  ReplayConsole demo(host, host.screen());
  demo.addPart(captioned);
  RecordingConsole rec(demo);
  // The autopilot's keys are recorded as any player's, so that the demo
  // replays from its file alone; the take-over line says where the
  // player's own begin.
  rec.record(openWriter(
      flight->target, newFlightHeader(flight->seed, flight->pace, StartPoint::demo, chart->freq)));
  demo.onHandOver([&](const HandOver& h) {
    rec.takeover(h.pass);
    host.setCaption("YOU HAVE THE CONTROLS");
  });
  return flyRecorded(*flight, rec);
}

}  // namespace flightsim::app
