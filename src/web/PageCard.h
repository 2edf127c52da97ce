#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace flightsim::web {

// The approach and landing card of a kept flight, from its file re-flown
// as the program's --card re-flies it (refused as a replay refuses it, or
// past the passes a re-flight takes). path: the file; name: how it is
// called in what is said of it; version: this program's.

// The card as the page takes it: a first line of what the player is told
// beside it (empty; the file's warnings and how it flew differently; or why
// there is no card), then the whole card, a line a criterion, the text
// --card prints; nothing after the first line when there is no card.
std::string pageCard(const std::string& path, std::string_view name, std::string_view version);

// The one or two lines the terminal program says after a flight: the
// card's score and its worst item; "" when the flight has no card.
std::string pageCardSummary(const std::string& path);

// The card's score, for the logbook of a file without a score line;
// nothing when the flight has no card or cannot be read.
std::optional<int> keptScore(const std::string& path);

}  // namespace flightsim::web
