#pragma once

#include <ostream>
#include <string>

#include "debrief/PassSample.h"

namespace flightsim::debrief {

// One row per pass after a header row, and a last row "end" with the state
// the run ended with (its pass is the pass that ended the run). Numbers read
// back as exactly the floats the game held; a cell is empty where the phase
// has no such value: no position in the departure or on the approach (the
// runway frame carries the aircraft there), no receiver on the approach, and
// the ILS needles and the radar altitude only on the approach. The runway
// columns hold the departure roll (feet from the start of the roll and off
// the centre line) and, on the approach, the runway frame (feet from the
// glide-path origin, positive before it, and off the centre line, positive
// right).
std::string csvText(const FlightRecord& record);
void writeCsv(std::ostream& out, const FlightRecord& record);

// The header row, without its line end.
std::string_view csvHeader();

}  // namespace flightsim::debrief
