#pragma once

#include <string>
#include <string_view>

#include "recorder/Flight.h"

namespace flightsim::web {

// A kept flight's debrief as the page takes it: a first line of what the
// player is told beside it (empty, how it flew differently, or why there is
// no debrief), then the SVG picture with its card (or with csv the table),
// the texts the program's --debrief writes. flight must have been read with
// its inputs; name is how it is called in that line.
std::string pageDebrief(const Flight& flight, std::string_view name, bool csv);

}  // namespace flightsim::web
