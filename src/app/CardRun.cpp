// A recorded flight re-flown without a terminal and its approach graded.
#include "app/FlightFiles.h"
#include "app/Reflight.h"
#include "app/Runs.h"
#include "card/Card.h"
#include "reflight/DebriefText.h"

namespace flightsim::app {

namespace {

// The card of the flight file at path, re-flown; nothing when it has none
// or cannot be read.
std::optional<card::Card> quietCard(const std::filesystem::path& path) {
  std::string error;
  const std::optional<LoadedFlight> loaded =
      loadFlight(path.string(), Environment{}, error, reflight::maxReflownPasses, "card");
  if (!loaded) return std::nullopt;
  return reflyLoaded(*loaded).card;
}

}  // namespace

int runCard(const Options& options, const Environment& env) {
  std::string error;
  const std::optional<LoadedFlight> loaded =
      loadFlight(options.flight, env, error, reflight::maxReflownPasses, "card");
  if (!loaded) {
    say(error);
    return exitstatus::badOption;
  }
  const reflight::Reflown flown = reflyLoaded(*loaded);
  if (!flown.refusal.empty()) {
    say(flown.refusal);
    return exitstatus::badOption;
  }
  sayWarnings(*loaded, flown);
  if (!flown.card) {
    say(reflight::noCardText(loaded->name));
    return exitstatus::failed;
  }
  return printText(card::cardText(*flown.card), "card");
}

std::optional<int> cardScoreOf(const std::filesystem::path& path) {
  const std::optional<card::Card> c = quietCard(path);
  if (!c) return std::nullopt;
  return c->score;
}

void sayCard(const std::filesystem::path& file) {
  if (const std::optional<card::Card> c = quietCard(file)) writeOut(card::cardSummary(*c));
}

}  // namespace flightsim::app
