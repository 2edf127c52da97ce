// A recorded flight re-flown without a terminal and drawn, or tabled.
#include "app/FlightFiles.h"
#include "app/Runs.h"
#include "debrief/FlightDebrief.h"
#include "debrief/OutputFile.h"
#include "posix/Printable.h"

namespace flightsim::app {

int runDebrief(const Options& options, const Environment& env) {
  std::string error;
  const std::optional<LoadedFlight> loaded =
      loadFlight(options.flight, env, error, debrief::maxDebriefPasses, "debrief");
  if (!loaded) {
    say(error);
    return exitstatus::badOption;
  }
  const std::unique_ptr<FlightStream> events = flightEvents(*loaded);
  for (const std::string& w : loaded->warnings) say("warning: " + w);
  const std::filesystem::path out =
      options.output ? std::filesystem::path(*options.output)
                     : debrief::defaultOutputPath(loaded->path, options.csv ? ".csv" : ".svg");
  const debrief::Debriefed d =
      debrief::debriefFlight(loaded->flight, events.get(), loaded->name, options.csv);
  if (!d.refusal.empty()) {
    say(d.refusal);
    return exitstatus::badOption;
  }
  if (!d.warning.empty()) say("warning: " + d.warning);
  const std::string& text = d.text;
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
