/*
 * Flies a recorded flight again through a full Sim without a terminal, and returns its samples,
 * ending, card and a warning if it went otherwise than recorded. Keys go from the flight's parts
 * through the replay console and the collector to the Sim, which draws its random numbers from the
 * recorded seed.
 */
#include "reflight/Reflight.h"

#include <memory>

#include "debrief/PassCollector.h"
#include "program/Program.h"
#include "recorder/FlightFormat.h"
#include "recorder/Logbook.h"
#include "replay/FlightParts.h"
#include "replay/QuietConsole.h"
#include "replay/ReplayConsole.h"
#include "sim/Sim.h"
#include "state/RandomSource.h"

namespace flightsim::reflight {

Reflown reflyFlight(const Flight& flight, FlightEvents* events, std::string_view name) {
  Reflown out;
  // Built in place by one of two constructors, since the FileKeys it holds can be neither copied
  // nor moved.
  std::optional<FlightParts> made;
  if (events != nullptr)
    made.emplace(flight, *events);
  else
    made.emplace(flight);
  FlightParts& parts = *made;
  const FileKeys& keys = parts.file();
  // Checked before anything flies, so a refusal costs no run: 500000 passes are flown, 500001 are
  // refused.
  if (keys.lastPass() > maxReflownPasses) {
    out.refusal = std::string(name) + ": a flight of more than ";
    appendUnsigned(out.refusal, maxReflownPasses);
    out.refusal += " passes, too long to debrief";
    return out;
  }

  QuietConsole quiet;
  ReplayConsole replay(quiet, quiet.screen(), ReplayConsole::After::stop);
  parts.addTo(replay);
  debrief::PassCollector collector(replay, static_cast<std::size_t>(keys.lastPass()) + 1);
  SeededRandom random(flight.header.seed);
  auto sim = std::make_unique<Sim>(collector, random);
  // The Sim is built on the collector, so the collector can be given the Sim only afterwards, and
  // must have it before the run.
  collector.attach(*sim);
  out.ending = runProgram(*sim);
  out.record = collector.finish(out.ending);
  out.ranOut = replay.ranOut();
  out.card = card::gradeFlight(out.record);
  // Only the first cause that applies is told, the likelier root of the others first: an
  // unreadable file or an autopilot off its course can itself change the ending. Once the keys
  // have run out, the ending and its pass are not compared, as the replay made that stop.
  if (!keys.readError().empty()) {
    out.warning = keys.readError() + " (the file changed while it flew)";
  } else if (const std::string how = parts.wentDifferently(); !how.empty()) {
    out.warning = std::string(name) + " flew differently here: " + how;
  } else if (!out.ranOut && flight.end && out.ending != flight.end->ending) {
    out.warning = std::string(name) + " flew differently here: it ended as " +
                  endingText(out.ending) + " where the recording says " +
                  endingText(flight.end->ending);
  } else if (!out.ranOut && flight.end && replay.pass() != flight.end->pass) {
    // The same ending twice would say nothing: the passes differ.
    out.warning = std::string(name) + " flew differently here: it ended at pass ";
    appendUnsigned(out.warning, replay.pass());
    out.warning += " where the recording says pass ";
    appendUnsigned(out.warning, flight.end->pass);
  }
  return out;
}

}  // namespace flightsim::reflight
