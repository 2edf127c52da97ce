// A flight from the briefing, recorded as it is flown.
#include "app/FlightFiles.h"
#include "app/Runs.h"

namespace flightsim::app {

int runPlay(const Options& options, const Environment& env) {
  std::string error;
  const std::optional<RecordTarget> target = recordTarget(options, env, error);
  if (!target) {
    say(error);
    return statusBadOption;
  }
  const std::uint64_t seed = options.seed ? *options.seed : freshSeed();
  const double pace = options.pace.value_or(0.5);
  std::unique_ptr<TerminalHost> host = openTerminal(options.vt52, pace, error);
  if (!host) {
    say(error);
    return statusFailed;
  }
  RecordingConsole rec(*host);
  rec.record(openWriter(*target, newFlightHeader(seed, pace)));
  const int status = flyOnTerminal(*host, rec, seed);
  // After the terminal is given back, never over the picture.
  if (const std::string problem = recordingProblem(*target, rec.writer()); !problem.empty())
    say(problem);
  return status;
}

}  // namespace flightsim::app
