#include "web/PageDebrief.h"

#include <memory>
#include <optional>

#include "card/Card.h"
#include "debrief/CsvTable.h"
#include "debrief/DebriefSvg.h"
#include "debrief/PassCollector.h"
#include "program/Program.h"
#include "recorder/FlightFormat.h"
#include "recorder/Logbook.h"
#include "replay/FlightParts.h"
#include "replay/QuietConsole.h"
#include "replay/ReplayConsole.h"
#include "sim/Sim.h"
#include "state/RandomSource.h"

namespace flightsim::web {
namespace {

std::string dateText(const std::optional<StartTime>& date) {
  if (!date) return {};
  std::string s = formatStartTime(*date);
  s[10] = ' ';
  return s;
}

debrief::StartKind debriefStart(StartPoint p) {
  switch (p) {
    case StartPoint::demo:
      return debrief::StartKind::demo;
    case StartPoint::gate:
      return debrief::StartKind::gate;
    case StartPoint::final:
      return debrief::StartKind::final;
    case StartPoint::briefing:
      break;
  }
  return debrief::StartKind::briefing;
}

}  // namespace

Debriefed debriefFlight(const Flight& flight, FlightEvents* events, std::string_view name,
                        bool csv) {
  Debriefed out;
  std::optional<FlightParts> made;
  if (events != nullptr)
    made.emplace(flight, *events);
  else
    made.emplace(flight);
  FlightParts& parts = *made;
  const FileKeys& keys = parts.file();
  if (keys.lastPass() > maxDebriefPasses) {
    out.refusal = std::string(name) + ": a flight of more than ";
    appendUnsigned(out.refusal, maxDebriefPasses);
    out.refusal += " passes, too long to debrief";
    return out;
  }
  QuietConsole quiet;
  ReplayConsole replay(quiet, quiet.screen(), ReplayConsole::After::stop);
  parts.addTo(replay);
  debrief::PassCollector collector(replay, static_cast<std::size_t>(keys.lastPass()) + 1);
  SeededRandom random(flight.header.seed);
  auto sim = std::make_unique<Sim>(collector, random);
  collector.attach(*sim);
  const Ending ending = runProgram(*sim);
  const debrief::FlightRecord record = collector.finish(ending);
  if (!keys.readError().empty()) {
    out.warning = keys.readError() + " (the file changed while it flew)";
  } else if (const std::string how = parts.wentDifferently(); !how.empty()) {
    out.warning = std::string(name) + " flew differently here: " + how;
  } else if (!replay.ranOut() && flight.end &&
             (ending != flight.end->ending || replay.pass() != flight.end->pass)) {
    out.warning = std::string(name) + " flew differently here: it ended as " + endingText(ending) +
                  " where the recording says " + endingText(flight.end->ending);
  }
  if (csv) {
    out.text = debrief::csvText(record);
    return out;
  }
  const std::string title = replay.ranOut() ? endText(flight) : endingText(ending);
  debrief::DebriefInfo info{flight.header.seed,
                            dateText(flight.header.date),
                            title,
                            debriefStart(flight.header.start),
                            flight.takeover(),
                            {},
                            {}};
  if (const std::optional<card::Card> graded = card::gradeFlight(record)) {
    const std::string summary = card::cardSummary(*graded);
    for (std::size_t at = 0, end; at < summary.size(); at = end + 1) {
      end = summary.find('\n', at);
      info.cardLines.push_back(summary.substr(at, end - at));
    }
    for (const auto& [gate, height] :
         {std::pair{&graded->upper, "1000 FT "}, std::pair{&graded->lower, "500 FT "}}) {
      if (!gate->reached) continue;
      const std::string verdict = gate->stable ? "STABLE" : "UNSTABLE";
      info.gates.push_back({gate->along, gate->altitude, height + verdict, gate->stable});
    }
  }
  out.text = debrief::svgText(record, info);
  return out;
}

}  // namespace flightsim::web
