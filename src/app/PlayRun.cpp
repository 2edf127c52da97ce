// A flight from the briefing, recorded as it is flown.
#include "app/FlightFiles.h"
#include "app/Runs.h"

namespace flightsim::app {

int runPlay(const Options& options, const Environment& env) {
  int status = 0;
  std::optional<TerminalFlight> flight = takeTerminal(options, env, status);
  if (!flight) return status;
  RecordingConsole rec(*flight->host);
  rec.record(openWriter(flight->target, newFlightHeader(flight->seed, flight->pace)));
  return flyRecorded(*flight, rec);
}

}  // namespace flightsim::app
