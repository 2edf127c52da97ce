#pragma once

#include <ostream>
#include <string>

#include "debrief/PassSample.h"

namespace flightsim::debrief {

// One row per pass after a header row, and a last row "end" with the state
// the run ended with (its pass is the pass that ended the run). Each column
// has one meaning, sign and unit (the README lists them); its cell is empty
// where the phase gives it none. Numbers read back as exactly the floats the
// game held, zero always as "0".
std::string csvText(const FlightRecord& record);
void writeCsv(std::ostream& out, const FlightRecord& record);

// The header row, without its line end.
std::string csvHeader();

}  // namespace flightsim::debrief
