// The runway seen from above, its width stretched: the touchdown and the
// roll-out after a landing, or the takeoff roll of a run that ended in the
// departure.
#include <algorithm>
#include <cmath>
#include <string>

#include "debrief/LandingPosition.h"
#include "debrief/NumberText.h"
#include "debrief/SvgSections.h"

namespace flightsim::debrief {
namespace {

// Feet along the runway from its start (the threshold, or the start of the
// roll) across the page, feet right of the centre line down the page.
struct RunwayPlot {
  Box plot;
  LinearScale x;
  LinearScale y;
};

// Range the plot must cover: along the runway in u0 and u1, sideways in most, a half-width used
// for both sides. The starting values show the whole runway with 500 feet beyond each end, and
// add() can only widen them, so a short roll still gets the full runway drawn.
struct Extent {
  double u0 = -500;
  double u1 = runwayLengthFt + 500;
  double most = 160;
  // Widens the range to take in one point with room around it, 300 feet along and 40 across. From
  // the starting values, u = -900 and cross = -150 give u0 = -1200 and most = 190.
  void add(double u, double cross) {
    // An infinite value would stretch the range without limit, so the point is dropped whole if
    // either of its numbers is not finite.
    if (!std::isfinite(u) || !std::isfinite(cross)) return;
    u0 = std::min(u0, u - 300);
    u1 = std::max(u1, u + 300);
    most = std::max(most, std::fabs(cross) + 40);
  }
};

// Draws the axes and the runway, and leaves a clipped group open. What the caller draws next is
// cut at the plot's edges, until endRunwayPlot closes the group. The scales returned are the ones
// the runway was drawn with, so tracks must use them to line up with it.
RunwayPlot beginRunwayPlot(SvgText& svg, double top, const Extent& e, std::string_view prefix,
                           std::string_view axisNote) {
  const Box plot{pageMargin + 70, top, pageWidth - pageMargin - (pageMargin + 70), 130};
  const TickRange ur = niceRange(e.u0, e.u1, 10);
  const TickRange cr = niceRange(-e.most, e.most, 2);
  // The larger side is used for both, which puts the centre line at half the plot's height, 65
  // pixels down.
  const double m = std::max(std::fabs(cr.lo), std::fabs(cr.hi));
  // The cross scale runs from -m at the top to m at the bottom, so offsets to the left of the
  // centre line appear above it.
  const RunwayPlot rp{plot, {ur.lo, ur.hi, plot.x, plot.right()}, {-m, m, plot.y, plot.bottom()}};

  svg.rect(plot.x, plot.y, plot.w, plot.h, "plot");
  drawYAxis(svg, plot, rp.y, TickRange{-m, m, cr.step}, 0, true, prefix);
  for (const double v : ur.ticks()) {
    const double px = rp.x(v);
    svg.line(px, plot.bottom(), px, plot.bottom() + 5, "axis");
    std::string t;
    appendRounded(t, v, 0);
    svg.text(px, plot.bottom() + 19, "tick", t, "middle");
  }
  svg.text(plot.right(), plot.bottom() + 38, "small", axisNote, "end");

  // The prefix keeps the ids of the two kinds of plot apart, such as landing-clip and
  // takeoff-clip; the group below refers to its clip path by this id.
  std::string clip(prefix);
  clip.append("clip");
  svg.open("clipPath").id(clip).body();
  svg.raw().push_back('\n');
  svg.rect(plot.x, plot.y, plot.w, plot.h, "");
  svg.end("clipPath");
  svg.open("g").attr("clip-path", "url(#" + clip + ")").body();
  svg.raw().push_back('\n');

  const double rx0 = rp.x(0);
  const double rx1 = rp.x(runwayLengthFt);
  const double ry0 = rp.y(-runwayHalfWidthFt);
  const double ry1 = rp.y(runwayHalfWidthFt);
  svg.rect(rx0, ry0, rx1 - rx0, ry1 - ry0, "runway-area", std::string(prefix) + "runway");
  svg.line(rx0 + 40, rp.y(0), rx1 - 10, rp.y(0), "runway-line");
  // The width is split into 13 equal strips and the bars fill strips 1, 3, 5, 7, 9 and 11, counted
  // from 0. That leaves a gap between neighbours and one at each runway edge.
  const double bar = (ry1 - ry0) / 13;
  for (int i = 0; i < 6; ++i) svg.rect(rx0 + 4, ry0 + bar * (2 * i + 1), 26, bar, "runway-mark");
  return rp;
}

// Must follow beginRunwayPlot once the tracks are drawn. The group is closed first, so the border
// and side labels lie over the tracks and outside the clipping.
void endRunwayPlot(SvgText& svg, const RunwayPlot& rp) {
  svg.groupEnd();
  svg.rect(rp.plot.x, rp.plot.y, rp.plot.w, rp.plot.h, "plot-border");
  svg.text(rp.plot.x + 8, rp.plot.y + 16, "small", "LEFT (-)");
  svg.text(rp.plot.x + 8, rp.plot.bottom() - 8, "small", "RIGHT (+)");
}

// The phase is tested as well because the takeoff roll is on the ground too.
bool rolling(const PassSample& s) {
  return s.phase == PassPhase::approach && s.onGround;
}

}  // namespace

// Goes through the states twice, since the scales must be settled from the whole roll before a
// point can be placed. With a touchdown the section takes 266 pixels: 86 to the plot, 130 for it
// and 50 below.
double drawTouchdown(Page& page, double top) {
  SvgText& svg = page.svg;
  const FlightRecord& r = page.record;
  sectionHeader(svg, top, "TOUCHDOWN", "RUNWAY 10,500 BY 200 FEET, WIDTH NOT TO SCALE");
  if (!r.touchedDown) {
    svg.text(pageMargin, top + 56, "message", "NO TOUCHDOWN", "start", "touchdown-none");
    return top + 90;
  }
  // The threshold is 750 feet before the glide-path origin of the frame.
  const auto u = [](float along) { return static_cast<double>(thresholdAlongFt - along); };
  Extent e;
  // touchdownAlong is measured from the threshold and negative past it, unlike the samples' along,
  // which u() converts. A value of -1200 is drawn 1200 feet past the threshold.
  e.add(-r.touchdownAlong, r.touchdownCross);
  int rolled = 0;
  forEachState(r, [&](const PassSample& s, bool) {
    if (!rolling(s)) return;
    e.add(u(s.along), s.across);
    ++rolled;
  });
  const RunwayPlot rp = beginRunwayPlot(svg, top + 86, e, "landing-", "FEET PAST THE THRESHOLD");
  // The roll from the first contact on; the last pass of a landing that
  // ended at the contact is the contact itself.
  if (rolled > 0) {
    // The touchdown goes in ahead of the rolling states, so the line has at least two points even
    // when a single state was counted.
    svg.open("polyline").id("roll-track").cls("track-approach").pointsBegin();
    svg.point(rp.x(-r.touchdownAlong), rp.y(r.touchdownCross));
    forEachState(r, [&](const PassSample& s, bool) {
      if (rolling(s)) svg.point(rp.x(u(s.along)), rp.y(s.across));
    });
    svg.pointsEnd().close();
    // If there is no end state, the rolling states counted came from passes, so back() has an
    // element to return.
    const PassSample& end = r.end ? *r.end : r.passes.back();
    svg.circle(rp.x(u(end.along)), rp.y(end.across), 5, "rest", "rest");
  }
  svg.circle(rp.x(-r.touchdownAlong), rp.y(r.touchdownCross), 6, "touchdown", "touchdown");
  endRunwayPlot(svg, rp);

  // The position as the report gave it.
  const double ty = top + 50;
  const ReportedPosition p = reportedPosition(r.touchdownAlong, r.touchdownCross);
  svg.circle(pageMargin + 8, ty - 5, 6, "touchdown");
  std::string key(positionTitle(r.ending));
  key.append(", AS THE REPORT GAVE IT");
  svg.text(pageMargin + 22, ty, "key", key, "start", "touchdown-key");
  svg.text(pageMargin + 330, ty, p.alongMarked ? "value marked" : "value", p.along, "start",
           "touchdown-along");
  svg.text(pageMargin + 660, ty, p.crossMarked ? "value marked" : "value", p.cross, "start",
           "touchdown-cross");
  if (rolled > 0) {
    svg.circle(pageMargin + 8, ty + 17, 5, "rest");
    svg.text(pageMargin + 22, ty + 22, "key", "WHERE THE ROLL ENDED");
  }
  return rp.plot.bottom() + 50;
}

double drawTakeoffRoll(Page& page, double top) {
  SvgText& svg = page.svg;
  const FlightRecord& r = page.record;
  sectionHeader(svg, top, "TAKEOFF ROLL", "RUNWAY 10,500 BY 200 FEET, WIDTH NOT TO SCALE");
  Extent e;
  const PassSample* liftOff = nullptr;
  forEachState(r, [&](const PassSample& s, bool) {
    if (s.phase != PassPhase::departure) return;
    e.add(s.along, s.across);
    // Keeps the first departure state above zero altitude. The pointer refers into the record
    // itself, so it still holds after the loop.
    if (!liftOff && s.altitude > 0) liftOff = &s;
  });
  const RunwayPlot rp =
      beginRunwayPlot(svg, top + 66, e, "takeoff-", "FEET FROM THE START OF THE ROLL");
  int count = 0;
  forEachState(r, [&](const PassSample& s, bool) {
    if (s.phase != PassPhase::departure) return;
    // The element is opened at the first departure state and closed under the same count, so a
    // record without such states leaves no empty polyline.
    if (count++ == 0) svg.open("polyline").id("takeoff-track").cls("track-departure").pointsBegin();
    svg.point(rp.x(s.along), rp.y(s.across));
  });
  if (count > 0) svg.pointsEnd().close();
  if (liftOff)
    svg.circle(rp.x(liftOff->along), rp.y(liftOff->across), 5, "capture", "takeoff-lift-off");
  if (r.end && r.end->phase == PassPhase::departure)
    svg.circle(rp.x(r.end->along), rp.y(r.end->across), 5, "rest", "takeoff-end");
  endRunwayPlot(svg, rp);
  // The lift-off key takes the first place if there was one and pushes the next key 120 pixels
  // right; otherwise that key starts at the margin.
  double x = pageMargin + 8;
  if (liftOff) {
    svg.circle(x, top + 47, 5, "capture");
    svg.text(x + 14, top + 52, "key", "LIFT-OFF");
    x += 120;
  }
  svg.circle(x, top + 47, 5, "rest");
  svg.text(x + 14, top + 52, "key", "WHERE THE RUN ENDED");
  return rp.plot.bottom() + 50;
}

}  // namespace flightsim::debrief
