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
  Logbook book = readLogbook(dir, programVersion(), cannotFlyStart, cardScoreOf, options.verify);
  if (!book.error.empty()) {
    say(book.error);
    return exitstatus::failed;
  }
  if (options.approachGiven) {
    // Noted before the filter runs, to tell a logbook with no flight of this approach from one
    // that was empty to begin with; the empty one goes on to the ordinary text.
    const bool any = !book.entries.empty();
    keepApproach(book, options.approach);
    if (any && book.entries.empty()) {
      std::string freq;
      appendFloat(freq, options.approach);
      return printText(
          "No flights at the approach " + freq + " recorded in " + shown(book.directory) + ".\n",
          "logbook");
    }
  }
  // After the filter, so that the marks are set among the flights that will be listed.
  markBest(book);
  return printText(logbookText(book, options.logbookLong), "logbook");
}

}  // namespace flightsim::app
