#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "debrief/PassSample.h"
#include "recorder/Flight.h"
#include "reflight/Reflight.h"

namespace flightsim::reflight {

// The debrief's texts of a flight re-flown, the same wherever they are
// made (the program's --debrief, the page).

// The SVG picture: the title block from the flight's header, how it ended
// and its card, the card's gates on the height chart, and compared (earlier
// flights at the same approach) drawn faintly under it.
std::string pictureText(const Flight& flight, const Reflown& flown,
                        std::vector<debrief::FlightRecord> compared = {});

// The CSV table, a line a pass.
std::string tableText(const Reflown& flown);

// The card as a CSV table of its own, for beside the table; nothing when
// the flight has no card.
std::optional<std::string> cardTableText(const Reflown& flown);

// Why a flight re-flown has no card (it never reached the approach), said
// of name, as the card is asked for wherever that is.
std::string noCardText(std::string_view name);

}  // namespace flightsim::reflight
