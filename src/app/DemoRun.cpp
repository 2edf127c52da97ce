// The demo flight: the autopilot flies the whole flight at the chosen
// pace, saying under the picture what it does, until the player takes over.
// The replay's keys go back and on through what it has flown.
#include <exception>

#include "app/DemoSession.h"
#include "app/FlightFiles.h"
#include "app/Runs.h"
#include "hosts/Finish.h"
#include "seek/Watching.h"

namespace flightsim::app {

int runDemo(const Options& options, const Environment& env) {
  const std::optional<autopilot::ApproachChart> chart = approachChart(options);
  if (!chart) return exitstatus::badOption;
  int status = 0;
  std::optional<TerminalFlight> flight = takeTerminal(options, env, status);
  if (!flight) return status;
  TerminalHost& host = *flight->host;
  const FlightHeader header =
      newFlightHeader(flight->seed, flight->pace, StartPoint::demo, chart->freq);
  DemoSession session(*chart, header, host, host.screen());
  // The autopilot's keys are recorded as any player's, so that the demo
  // replays from its file alone; the take-over line says where the
  // player's own begin.
  session.record(openWriter(flight->target, header));
  const seek::DemoWatch watch(session, host);
  try {
    const Ending ended = session.fly();
    status = finishRun(host, ended.kind != Ending::Kind::interrupted, ended.exitStatus());
  } catch (const std::exception& e) {
    // Out of memory and the like: the terminal is restored all the same,
    // and the recording keeps what it had.
    host.close(false);
    say(e.what());
    return exitstatus::failed;
  }
  // After the terminal is given back, never over the picture. What befell
  // the file (written again in place, a line left out, stopped) first,
  // then the card of what it holds.
  const FlightWriter& writer = session.writer();
  if (const std::string problem = recordingProblem(flight->target, writer); !problem.empty())
    say(problem);
  if (!flight->vt52 && !writer.path().empty()) sayCard(writer.path());
  return status;
}

}  // namespace flightsim::app
