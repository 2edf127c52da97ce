#include "web/PageLogbook.h"

#include "recorder/Logbook.h"
#include "replay/FlightParts.h"
#include "web/PageCard.h"

namespace flightsim::web {

std::string pageLogbook(const std::string& dir, std::string_view version) {
  // A flight without a score line is scored from its card, re-flown.
  constexpr ScoreRule reflown = [](const auto& path) { return keptScore(path.string()); };
  Logbook book = readLogbook(dir, version, cannotFlyStart, reflown);
  markBest(book);
  std::string out = logbookHeader() + "\n";
  for (const LogbookEntry& entry : book.entries)
    out += entry.name + "\t" + logbookLine(entry) + "\n";
  out += "\n";
  out += book.error.empty() ? logbookTotals(book) : book.error + "\n";
  return out;
}

}  // namespace flightsim::web
