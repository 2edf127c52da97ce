#include "app/Reflight.h"

#include "debrief/PassCollector.h"
#include "program/Program.h"
#include "recorder/Logbook.h"
#include "replay/FlightParts.h"
#include "replay/QuietConsole.h"
#include "replay/ReplayConsole.h"
#include "sim/Sim.h"
#include "state/RandomSource.h"

namespace flightsim::app {

Reflight reflyFlight(const LoadedFlight& loaded) {
  Reflight out;
  const Flight& flight = loaded.flight;
  const std::unique_ptr<FlightStream> events = flightEvents(loaded);
  FlightParts parts(flight, *events);
  const FileKeys& keys = parts.file();
  for (const std::string& w : loaded.warnings) out.warnings.push_back(w);

  QuietConsole quiet;
  ReplayConsole replay(quiet, quiet.screen(), ReplayConsole::After::stop);
  parts.addTo(replay);
  debrief::PassCollector collector(replay, static_cast<std::size_t>(keys.lastPass()) + 1);
  SeededRandom random(flight.header.seed);
  auto sim = std::make_unique<Sim>(collector, random);
  collector.attach(*sim);
  out.ending = runProgram(*sim);
  out.record = collector.finish(out.ending);
  out.ranOut = replay.ranOut();
  if (!keys.readError().empty()) {
    out.warnings.push_back(keys.readError() + " (the file changed while it flew)");
  } else if (const std::string how = parts.wentDifferently(); !how.empty()) {
    out.warnings.push_back(loaded.name + " flew differently here: " + how);
  } else if (!out.ranOut && flight.end &&
             (out.ending != flight.end->ending || replay.pass() != flight.end->pass)) {
    out.warnings.push_back(loaded.name + " flew differently here: it ended as " +
                           endingText(out.ending) + " where the recording says " +
                           endingText(flight.end->ending));
  }
  return out;
}

}  // namespace flightsim::app
