#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "debrief/PassSample.h"

namespace flightsim::debrief {

// How the flight file's flight began: from the briefing, as a demo, or as
// a practice start whose way to the gate or the final the autopilot flew
// unseen.
enum class StartKind : std::uint8_t { briefing, demo, gate, final };

// A gate of the approach and landing card, marked on the height chart.
struct GateMark {
  float along = 0;  // feet from the glide-path origin
  float altitude = 0;
  std::string label;  // "1000 FT STABLE"
  bool stable = false;
};

// What the title block says beside the flight itself.
struct DebriefInfo {
  std::uint64_t seed = 0;
  std::string date;      // when the flight was flown, as the flight file gives it
  std::string endTitle;  // the report's title, or how the run was interrupted
  StartKind start = StartKind::briefing;
  // The pass from which the pilot had the controls (the flight file's last
  // take-over); 0 when nobody took over. Before it flew the autopilot (a
  // demo, a practice start) or the flight the file replayed.
  std::uint64_t takeoverPass = 0;
  // The approach and landing card, when the flight has one: its summary
  // lines for the title block, and its gates.
  std::vector<std::string> cardLines = {};
  std::vector<GateMark> gates = {};
  // Earlier attempts at the same approach, drawn faintly under this flight
  // on the approach charts and under its approach on the profiles.
  std::vector<FlightRecord> compared = {};
};

// Who flew the passes before the take-over ("" when the pilot flew them all).
std::string_view firstPartWords(const DebriefInfo& info);

// The flight as one SVG 1.1 picture: a title block, the route on a Mercator
// chart, the profiles against the simulated clock, and the approach (the
// approach area, height and offset against the distance to the threshold,
// and the touchdown on the runway). Self-contained: no script, no fonts or
// images of its own, nothing fetched.
std::string svgText(const FlightRecord& record, const DebriefInfo& info);
void writeSvg(std::ostream& out, const FlightRecord& record, const DebriefInfo& info);

}  // namespace flightsim::debrief
