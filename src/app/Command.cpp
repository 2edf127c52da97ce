/*
 * Turns the command line into one run and hands back that run's exit status. Options that cannot
 * be parsed end it with the reason, the whole usage text on standard error and badOption.
 * Otherwise the parsed mode picks the runner, while help and version are just printed.
 */
#include <cstdio>

#include "app/Runs.h"

namespace flightsim::app {

int runCommand(int argc, const char* const* argv, const Environment& env) {
  std::string error;
  const std::optional<Options> options = parseOptions(argc, argv, error);
  if (!options) {
    say(error);
    const std::string usage = usageText();
    std::fwrite(usage.data(), 1, usage.size(), stderr);
    return exitstatus::badOption;
  }
  switch (options->mode) {
    case Mode::help:
      return printText(usageText(), "help text");
    case Mode::version:
      return printText(versionText(), "version");
    case Mode::logbook:
      return runLogbook(*options, env);
    case Mode::debrief:
      return runDebrief(*options, env);
    case Mode::card:
      return runCard(*options, env);
    case Mode::replay:
      return runReplay(*options, env);
    case Mode::demo:
      return runDemo(*options, env);
    case Mode::practice:
      return runPractice(*options, env);
    case Mode::play:
      break;
  }
  return runPlay(*options, env);
}

}  // namespace flightsim::app
