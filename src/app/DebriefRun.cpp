// A recorded flight re-flown without a terminal and drawn, or tabled.
#include "app/FlightFiles.h"
#include "app/Runs.h"
#include "debrief/CsvTable.h"
#include "debrief/DebriefSvg.h"
#include "debrief/OutputFile.h"
#include "debrief/PassCollector.h"
#include "posix/Printable.h"
#include "program/Program.h"
#include "recorder/Logbook.h"
#include "replay/FlightParts.h"
#include "replay/QuietConsole.h"
#include "replay/ReplayConsole.h"
#include "sim/Sim.h"
#include "state/RandomSource.h"

namespace flightsim::app {

namespace {

// Each pass keeps a sample: past this many the picture and the table would
// run to hundreds of megabytes.
constexpr std::uint64_t maxDebriefPasses = 500000;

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

int runDebrief(const Options& options, const Environment& env) {
  std::string error;
  const std::optional<LoadedFlight> loaded =
      loadFlight(options.flight, env, error, maxDebriefPasses, "debrief");
  if (!loaded) {
    say(error);
    return exitstatus::badOption;
  }
  const Flight& flight = loaded->flight;
  const std::unique_ptr<FlightStream> events = flightEvents(*loaded);
  FlightParts parts(flight, *events);
  const FileKeys& keys = parts.file();
  for (const std::string& w : loaded->warnings) say("warning: " + w);
  const std::filesystem::path out =
      options.output ? std::filesystem::path(*options.output)
                     : debrief::defaultOutputPath(loaded->path, options.csv ? ".csv" : ".svg");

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
    say("warning: " + keys.readError() + " (the file changed while it flew)");
  } else if (const std::string how = parts.wentDifferently(); !how.empty()) {
    say("warning: " + loaded->name + " flew differently here: " + how);
  } else if (!replay.ranOut() && flight.end &&
             (ending != flight.end->ending || replay.pass() != flight.end->pass)) {
    say("warning: " + loaded->name + " flew differently here: it ended as " + endingText(ending) +
        " where the recording says " + endingText(flight.end->ending));
  }

  std::string text;
  if (options.csv) {
    text = debrief::csvText(record);
  } else {
    const std::string title = replay.ranOut() ? endText(flight) : endingText(ending);
    text = debrief::svgText(record, {flight.header.seed, dateText(flight.header.date), title,
                                     debriefStart(flight.header.start), flight.takeover()});
  }
  const bool toStandardOutput = debrief::isStandardOutput(out);
  if (const auto problem = debrief::writeOutputFile(out, text, loaded->path)) {
    say(*problem);
    return exitstatus::failed;
  }
  // On the standard output the text is all there is to say.
  if (!toStandardOutput) writeOut("debrief written to " + shown(out) + "\n");
  return 0;
}

}  // namespace flightsim::app
