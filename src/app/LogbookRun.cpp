// The list of the recorded flights.
#include "app/FlightFiles.h"
#include "app/Reflight.h"
#include "app/Runs.h"
#include "card/Card.h"
#include "recorder/Logbook.h"
#include "replay/FlightParts.h"

namespace flightsim::app {

namespace {

// A flight's score, by re-flying its file.
std::optional<int> cardScore(const std::filesystem::path& path) {
  std::string error;
  const std::optional<LoadedFlight> loaded =
      loadFlight(path.string(), Environment{}, error, maxReflownPasses, "card");
  if (!loaded) return std::nullopt;
  const std::optional<card::Card> c = card::gradeFlight(reflyFlight(*loaded).record);
  if (!c) return std::nullopt;
  return c->score;
}

}  // namespace

int runLogbook(const Options& options, const Environment& env) {
  std::string error;
  const std::filesystem::path dir = flightsDir(env, error);
  if (dir.empty()) {
    say(error);
    return exitstatus::failed;
  }
  Logbook book = readLogbook(dir, programVersion(), cannotFlyStart, cardScore);
  if (!book.error.empty()) {
    say(book.error);
    return exitstatus::failed;
  }
  if (options.approachGiven) {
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
  markBest(book);
  return printText(logbookText(book, options.logbookLong), "logbook");
}

}  // namespace flightsim::app
