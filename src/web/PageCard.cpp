/*
 * Grades a kept flight by reading its file and flying it again, then words the outcome for the
 * page. readForCard() gives every caller the same pass limit and start rule. quietCard() reduces a
 * failure to no card, while pageCard() passes the reason on.
 */
#include "web/PageCard.h"

#include "card/Card.h"
#include "recorder/FlightReader.h"
#include "reflight/DebriefText.h"
#include "reflight/Reflight.h"
#include "replay/FlightParts.h"

namespace flightsim::web {
namespace {

// The file read whole with its keys, checked as --card checks it; what is
// said of it names it as name.
ReadResult readForCard(const std::string& path, std::string_view name, std::string_view version) {
  ReadOptions options;
  options.programVersion = version;
  options.maxPass = reflight::maxReflownPasses;
  options.tooLongFor = "card";
  options.startRule = cannotFlyStart;
  ReadResult read = readFlightFile(path, options);
  // Only a leading path is swapped for the name; the rest of the reason stays as the reader worded
  // it.
  if (read.error.starts_with(path)) read.error.replace(0, path.size(), name);
  return read;
}

std::optional<card::Card> quietCard(const std::string& path) {
  const ReadResult read = readForCard(path, path, {});
  if (!read) return std::nullopt;
  return reflight::reflyFlight(*read.flight, nullptr, path).card;
}

}  // namespace

std::string pageCard(const std::string& path, std::string_view name, std::string_view version) {
  const ReadResult read = readForCard(path, name, version);
  if (!read) return read.error + "\n";
  const reflight::Reflown flown = reflight::reflyFlight(*read.flight, nullptr, name);
  if (!flown.refusal.empty()) return flown.refusal + "\n";
  std::string note;
  const auto add = [&note](const std::string& said) {
    if (!note.empty()) note += "; ";
    // Two warnings come out as "warning: A; warning: B", joined so that they share the first line.
    note += said;
  };
  for (const std::string& w : read.warnings) add("warning: " + w);
  if (!flown.warning.empty()) add("warning: " + flown.warning);
  if (!flown.card) {
    add(reflight::noCardText(name));
    return note + "\n";
  }
  // With nothing to note the first line is empty, so the card still begins on the second.
  return note + "\n" + card::cardText(*flown.card);
}

std::string pageCardSummary(const std::string& path) {
  const std::optional<card::Card> c = quietCard(path);
  return c ? card::cardSummary(*c) : std::string();
}

std::optional<int> keptScore(const std::string& path) {
  const std::optional<card::Card> c = quietCard(path);
  // No card stays distinct from a card with a score of 0.
  if (!c) return std::nullopt;
  return c->score;
}

}  // namespace flightsim::web
