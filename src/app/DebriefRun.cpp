// A recorded flight re-flown without a terminal and drawn, or tabled.
#include "app/FlightFiles.h"
#include "app/Reflight.h"
#include "app/Runs.h"
#include "debrief/CsvTable.h"
#include "debrief/DebriefSvg.h"
#include "debrief/OutputFile.h"
#include "posix/Printable.h"
#include "recorder/Logbook.h"

namespace flightsim::app {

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

int runDebrief(const Options& options, const Environment& env) {
  std::string error;
  const std::optional<LoadedFlight> loaded =
      loadFlight(options.flight, env, error, maxReflownPasses, "debrief");
  if (!loaded) {
    say(error);
    return exitstatus::badOption;
  }
  const Flight& flight = loaded->flight;
  const std::filesystem::path out =
      options.output ? std::filesystem::path(*options.output)
                     : debrief::defaultOutputPath(loaded->path, options.csv ? ".csv" : ".svg");
  const Reflight flown = reflyFlight(*loaded);
  for (const std::string& w : flown.warnings) say("warning: " + w);
  const debrief::FlightRecord& record = flown.record;

  std::string text;
  if (options.csv) {
    text = debrief::csvText(record);
  } else {
    const std::string title = flown.ranOut ? endText(flight) : endingText(flown.ending);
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
