#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "debrief/ChartGeometry.h"
#include "debrief/DebriefSvg.h"
#include "debrief/PlotAxes.h"
#include "debrief/SvgText.h"
#include "flight/NavDatabase.h"
#include "state/CourseText.h"
#include "state/Tables.h"

// The parts of the debrief picture, each drawn from a top edge down; each
// returns the top edge of what follows it.
namespace flightsim::debrief {

inline constexpr double pageWidth = 1200;
inline constexpr double pageMargin = 40;
inline constexpr double contentWidth = pageWidth - 2 * pageMargin;

// Where each pass puts the aircraft on the chart: the departure in its
// runway's frame, en route by the game's own position, the approach in the
// runway frame laid down from the capture point.
class TrackPlacer {
 public:
  explicit TrackPlacer(const FlightRecord& record);
  Position at(const PassSample& s) const;
  const FeetFrame& approach() const { return approach_; }
  const FeetFrame& departure() const { return departure_; }

 private:
  FeetFrame departure_;
  FeetFrame approach_;
  bool captured_ = false;
};

struct Page {
  SvgText& svg;
  const FlightRecord& record;
  const DebriefInfo& info;
  std::span<const NavStation> stations;  // the navigation database
  TrackPlacer placer;
};

// Every sample in order, then the end state; the flag tells the end.
void forEachState(const FlightRecord& record,
                  const std::function<void(const PassSample&, bool end)>& fn);

// Who flew: the state at the pass the pilot took the controls (nullptr when
// nobody took over or the run ended before), and the last state of the part
// before it (the whole run when the autopilot flew it to the end); nullptr
// when the pilot flew it all.
const PassSample* takeoverState(const Page& page);
const PassSample* firstPartEnd(const Page& page);
// The state at a mark's pass: its sample, or the end state for the pass
// that ended the run; nullptr when the record has neither.
const PassSample* markState(const FlightRecord& record, const MarkedPass& mark);
// "GATE 385": the mark and the pass to replay it from.
std::string markLabel(const MarkedPass& mark);

// The row of the station table whose frequency is exactly freq, or -1.
int stationOf(std::span<const NavStation> stations, float freq);

// The station whose approach the flight flew, or else the last one tuned
// that has an approach; -1 when there is none.
int approachStation(const Page& page);

void sectionHeader(SvgText& svg, double y, std::string_view title, std::string_view note = {});
std::string_view trackClass(PassPhase phase);
std::string_view phaseId(PassPhase phase);

double drawTitleBlock(Page& page, double y);
double drawRouteChart(Page& page, double y);
double drawProfiles(Page& page, double y);
double drawApproach(Page& page, double y);
// The runway after a captured approach: the touchdown as the report gave it
// and the roll-out.
double drawTouchdown(Page& page, double y);
// The runway of a run that ended in the departure: the roll to its end.
double drawTakeoffRoll(Page& page, double y);
// The approach area chart in box; false when no station with an approach
// was flown or tuned.
bool drawApproachArea(Page& page, const Box& box);

// The style sheet's sizes of the keys and values of the title block, pixels.
inline constexpr double keyEm = 13;
inline constexpr double valueEm = 15;
// A width in pixels no text of that size exceeds in the picture's fonts, the
// same for every character (a bold capital is about three quarters of an em).
double textWidthEstimate(std::string_view text, double fontPx);

// Axis helpers of the plots; signs puts a plus before the ticks above zero
// (the offsets, positive right); idPrefix names the tick labels
// (idPrefix + "tick-" + their number from the lowest).
void drawYAxis(SvgText& svg, const Box& plot, const LinearScale& y, const TickRange& range,
               int decimals, bool signs, std::string_view idPrefix = {});
void plotLabel(SvgText& svg, const Box& plot, std::string_view label, std::string_view unit);

}  // namespace flightsim::debrief
