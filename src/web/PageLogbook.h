#pragma once

#include <string>
#include <string_view>

namespace flightsim::web {

// The logbook of the flights kept in dir as the terminal program lists
// them: the header of the rows, then a row a flight, newest first, each
// after its file's name and a tab (its score, the best of each approach
// marked; a damaged file's row says why), then an empty line and the
// totals, the damaged files counted apart (or why dir cannot be listed).
// A flight without a score line is re-flown for its score. version: this
// program's.
std::string pageLogbook(const std::string& dir, std::string_view version);

}  // namespace flightsim::web
