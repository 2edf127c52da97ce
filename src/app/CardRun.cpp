// A recorded flight re-flown without a terminal and its approach graded.
#include "app/FlightFiles.h"
#include "app/Reflight.h"
#include "app/Runs.h"
#include "card/Card.h"

namespace flightsim::app {

int runCard(const Options& options, const Environment& env) {
  std::string error;
  const std::optional<LoadedFlight> loaded =
      loadFlight(options.flight, env, error, maxReflownPasses, "card");
  if (!loaded) {
    say(error);
    return exitstatus::badOption;
  }
  const Reflight flown = reflyFlight(*loaded);
  for (const std::string& w : flown.warnings) say("warning: " + w);
  const std::optional<card::Card> card = card::gradeFlight(flown.record);
  if (!card) {
    say(loaded->name + " never reached the approach: it has no card");
    return exitstatus::failed;
  }
  return printText(card::cardText(*card), "card");
}

std::optional<int> cardScoreOf(const std::filesystem::path& path) {
  std::string error;
  const std::optional<LoadedFlight> loaded =
      loadFlight(path.string(), Environment{}, error, maxReflownPasses, "card");
  if (!loaded) return std::nullopt;
  const std::optional<card::Card> c = card::gradeFlight(reflyFlight(*loaded).record);
  if (!c) return std::nullopt;
  return c->score;
}

void sayCard(const std::filesystem::path& file) {
  std::string error;
  const std::optional<LoadedFlight> loaded =
      loadFlight(file.string(), Environment{}, error, maxReflownPasses, "card");
  if (!loaded) return;
  const std::optional<card::Card> card = card::gradeFlight(reflyFlight(*loaded).record);
  if (card) writeOut(card::cardSummary(*card));
}

}  // namespace flightsim::app
