#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "debrief/PassSample.h"

namespace flightsim::debrief {

// What the title block says beside the flight itself.
struct DebriefInfo {
  std::uint64_t seed = 0;
  std::string date;      // when the flight was flown, as the flight file gives it
  std::string endTitle;  // the report's title, or how the run was interrupted
};

// The flight as one SVG 1.1 picture: a title block, the route on a Mercator
// chart, the profiles against the simulated clock, and the approach (the
// approach area, height and offset against the distance to the threshold,
// and the touchdown on the runway). Self-contained: no script, no fonts or
// images of its own, nothing fetched.
std::string svgText(const FlightRecord& record, const DebriefInfo& info);
void writeSvg(std::ostream& out, const FlightRecord& record, const DebriefInfo& info);

}  // namespace flightsim::debrief
