// The list of the recorded flights.
#include "app/FlightFiles.h"
#include "app/Runs.h"
#include "recorder/Logbook.h"
#include "replay/FlightParts.h"

namespace flightsim::app {

int runLogbook(const Options& options, const Environment& env) {
  std::string error;
  const std::filesystem::path dir = flightsDir(env, error);
  if (dir.empty()) {
    say(error);
    return exitstatus::failed;
  }
  const Logbook book = readLogbook(dir, programVersion(), cannotFlyStart);
  if (!book.error.empty()) {
    say(book.error);
    return exitstatus::failed;
  }
  return printText(logbookText(book, options.logbookLong), "logbook");
}

}  // namespace flightsim::app
