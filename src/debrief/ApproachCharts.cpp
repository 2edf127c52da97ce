// The approach: the approach area, the height and the offset against the
// distance to the threshold, and the touchdown on the runway.
#include <algorithm>
#include <cmath>
#include <string>

#include "debrief/NumberText.h"
#include "debrief/SvgSections.h"
#include "flight/Winds.h"
#include "maths/Maths.h"

namespace flightsim::debrief {
namespace {

// Full-scale deflections of the cross-pointer: the glide-slope needle stops
// three quarter-degree rows off the path, the localizer needle seven
// quarter-degree columns off the centre line.
constexpr double glideFullScaleDeg = 0.75;
constexpr double localizerFullScaleDeg = 1.75;

// Along is counted in feet back from the glide-path origin, so the result is positive before the
// threshold, zero at it and negative further down the runway.
double milesToThreshold(double along) {
  return (along - thresholdAlongFt) / feetPerMile;
}
// Takes degrees, while maths::tan works on a float in radians.
double tanDeg(double deg) {
  return maths::tan(static_cast<float>(deg / degPerRad));
}

// The x axis of both approach plots: miles to the threshold, far on the left.
struct DistanceAxis {
  TickRange range;
  LinearScale x;
};

// Starts from the span between the approach start and the far end of the runway, so both stay on
// the axis even for a short approach, then widens it to the recorded approach. Compared flights do
// not widen it; the clip group cuts their tracks where they run past the plot.
DistanceAxis distanceAxis(const FlightRecord& r, const Box& plot) {
  double far = milesToThreshold(approachStartAlongFt);
  double near = -runwayLengthFt / feetPerMile;
  forEachState(r, [&](const PassSample& s, bool) {
    if (s.phase != PassPhase::approach || !std::isfinite(s.along)) return;
    far = std::max(far, milesToThreshold(s.along));
    near = std::min(near, milesToThreshold(s.along));
  });
  const TickRange range = niceRange(near, far, 8);
  // The high end of the range is given first and lands on the left edge, which makes the aircraft
  // fly from left to right.
  return {range, LinearScale{range.hi, range.lo, plot.x, plot.right()}};
}

// idPrefix names the labels (idPrefix + "mile-" + their number from the far
// end).
void distanceTicks(SvgText& svg, const DistanceAxis& d, const Box& plot, bool labels,
                   std::string_view idPrefix) {
  int index = 0;
  for (const double v : d.range.ticks()) {
    const double x = d.x(v);
    // The tick at 0 is the threshold and gets its own line style.
    svg.line(x, plot.y, x, plot.bottom(), v == 0 ? "zero" : "grid");
    svg.line(x, plot.bottom(), x, plot.bottom() + 5, "axis");
    if (!labels) continue;
    std::string t;
    appendRounded(t, v, 1);
    std::string id(idPrefix);
    id.append("mile-");
    appendInt(id, index++);
    svg.text(x, plot.bottom() + 19, "tick", t, "middle", id);
  }
}

// Leaves its group open: what the caller draws next is clipped to the box until the caller's
// groupEnd.
void clipBox(SvgText& svg, std::string_view id, const Box& b) {
  svg.open("clipPath").id(id).body();
  svg.raw().push_back('\n');
  svg.rect(b.x, b.y, b.w, b.h, "");
  svg.end("clipPath");
  std::string url = "url(#";
  url.append(id);
  url.push_back(')');
  svg.open("g").attr("clip-path", url).body();
  svg.raw().push_back('\n');
}

template <typename Value>
void approachSeries(SvgText& svg, const FlightRecord& r, std::string_view id, const LinearScale& x,
                    const LinearScale& y, Value value, std::string_view cls = "track-approach") {
  int count = 0;
  forEachState(r, [&](const PassSample& s, bool) {
    if (s.phase != PassPhase::approach) return;
    // The polyline is opened only at the first approach sample, so a record without an approach
    // adds no empty element.
    if (count++ == 0) svg.open("polyline").id(id).cls(cls).pointsBegin();
    svg.point(x(milesToThreshold(s.along)), y(value(s)));
  });
  if (count > 0) svg.pointsEnd().close();
}

void heightPlot(Page& page, const Box& plot, const DistanceAxis& d) {
  SvgText& svg = page.svg;
  const FlightRecord& r = page.record;
  // The scale is at least as high as the glide path at the approach start: 36,481 feet at 2.82
  // degrees is about 1,797 feet. A higher approach raises it.
  double top = tanDeg(glidePathDeg) * approachStartAlongFt;
  forEachState(r, [&](const PassSample& s, bool) {
    if (s.phase == PassPhase::approach && std::isfinite(s.altitude))
      top = std::max<double>(top, s.altitude);
  });
  const TickRange hr = niceRange(0, top, 4);
  // SVG y grows downwards, so the low end of the range belongs to the bottom of the plot.
  const LinearScale y{hr.lo, hr.hi, plot.bottom(), plot.y};
  svg.rect(plot.x, plot.y, plot.w, plot.h, "plot");
  drawYAxis(svg, plot, y, hr, 0, false, "height-");
  distanceTicks(svg, d, plot, true, "height-");
  // Opened after the axis and its tick labels, which lie outside the plot and would otherwise be
  // cut off.
  clipBox(svg, "clip-height", plot);
  // The glide path from its origin, with the band inside which the needle
  // still moves.
  const double farAlong = d.range.hi * feetPerMile + thresholdAlongFt;
  // The path rises from the glide-path origin, along 0, which is not the axis's zero. farAlong
  // undoes milesToThreshold, so x1 falls exactly on the left edge.
  const double x0 = d.x(milesToThreshold(0));
  const double x1 = d.x(milesToThreshold(farAlong));
  svg.open("polygon")
      .id("glide-band")
      .cls("glide-band")
      .pointsBegin()
      .point(x0, y(0))
      .point(x1, y(farAlong * tanDeg(glidePathDeg + glideFullScaleDeg)))
      .point(x1, y(farAlong * tanDeg(glidePathDeg - glideFullScaleDeg)))
      .pointsEnd()
      .close();
  svg.line(x0, y(0), x1, y(farAlong * tanDeg(glidePathDeg)), "glide", "glide-path");
  // The runway along the ground, threshold to far end.
  const double xt = d.x(0);
  const double xe = d.x(-runwayLengthFt / feetPerMile);
  svg.rect(std::min(xt, xe), plot.bottom() - 5, std::fabs(xe - xt), 5, "runway-area");
  const auto height = [](const PassSample& s) { return s.altitude; };
  // Compared flights come first because SVG paints in document order, which leaves this flight's
  // track on top.
  for (std::size_t i = 0; i < page.info.compared.size(); ++i) {
    approachSeries(svg, page.info.compared[i], "compare-height-" + std::to_string(i), d.x, y,
                   height, "track-compare");
  }
  approachSeries(svg, r, "approach-height", d.x, y, height);
  // touchdownAlong is divided as it stands, without taking off thresholdAlongFt, because it is
  // already measured from the threshold, unlike a sample's along.
  if (r.touchedDown) svg.circle(d.x(r.touchdownAlong / feetPerMile), y(0), 5, "touchdown");
  // The card's gates where the approach passed them, with their verdicts.
  int gate = 0;
  for (const GateMark& g : page.info.gates) {
    const double gx = d.x(milesToThreshold(g.along));
    const double gy = y(g.altitude);
    // Numbered in list order from gate-0; the label's id adds "-label" to the same name.
    const std::string id = "gate-" + std::to_string(gate++);
    svg.circle(gx, gy, 6, g.stable ? "gate-stable" : "gate-unstable", id);
    svg.text(gx, gy - 12, "small", g.label, "middle", id + "-label");
  }
  svg.groupEnd();
  svg.rect(plot.x, plot.y, plot.w, plot.h, "plot-border");
  plotLabel(svg, plot, "HEIGHT", "FEET");
  svg.text(plot.right() - 8, plot.y + 18, "small",
           "GLIDE PATH 2.82\xC2\xB0, NEEDLE FULL SCALE \xC2\xB1"
           "0.75\xC2\xB0",
           "end");
}

void offsetPlot(Page& page, const Box& plot, const DistanceAxis& d) {
  SvgText& svg = page.svg;
  const FlightRecord& r = page.record;
  // The scale covers at least 250 feet to each side, and 15 percent more than the largest offset:
  // 400 feet asks for 460.
  double most = 250;
  forEachState(r, [&](const PassSample& s, bool) {
    if (s.phase == PassPhase::approach && std::isfinite(s.across))
      most = std::max<double>(most, std::fabs(s.across) * 1.15);
  });
  const TickRange cr = niceRange(-most, most, 4);
  // Taking the larger end for both sides keeps the centre line in the middle of the plot, whatever
  // niceRange returned.
  const double m = std::max(std::fabs(cr.lo), std::fabs(cr.hi));
  const TickRange range{-m, m, cr.step};
  // Left of the centre line up, right down: the approach seen from above,
  // flown from left to right.
  const LinearScale y{-m, m, plot.y, plot.bottom()};
  svg.rect(plot.x, plot.y, plot.w, plot.h, "plot");
  drawYAxis(svg, plot, y, range, 0, true, "offset-");
  distanceTicks(svg, d, plot, true, "offset-");
  clipBox(svg, "clip-offset", plot);
  const double xt = d.x(0);
  const double xe = d.x(-runwayLengthFt / feetPerMile);
  // Left is negative and lies higher up, so the left runway edge is the rectangle's top and the
  // height comes out positive.
  svg.rect(std::min(xt, xe), y(-runwayHalfWidthFt), std::fabs(xe - xt),
           y(runwayHalfWidthFt) - y(-runwayHalfWidthFt), "runway-area");
  const double farAlong = d.range.hi * feetPerMile + thresholdAlongFt;
  const double x0 = d.x(milesToThreshold(0));
  const double x1 = d.x(milesToThreshold(farAlong));
  // Half the width of the localizer's range at the left edge of the plot. At 36,481 feet it is
  // about 1,115 feet, so the lines can leave a plot scaled for small offsets, and the clip group
  // then cuts them.
  const double w = farAlong * tanDeg(localizerFullScaleDeg);
  svg.line(x0, y(0), x1, y(-w), "limit", "localizer-left");
  svg.line(x0, y(0), x1, y(w), "limit", "localizer-right");
  const auto offset = [](const PassSample& s) { return s.across; };
  for (std::size_t i = 0; i < page.info.compared.size(); ++i) {
    approachSeries(svg, page.info.compared[i], "compare-offset-" + std::to_string(i), d.x, y,
                   offset, "track-compare");
  }
  approachSeries(svg, r, "approach-offset", d.x, y, offset);
  // Unlike the height plot, which puts the touchdown at zero feet, this one uses the recorded
  // offset.
  if (r.touchedDown)
    svg.circle(d.x(r.touchdownAlong / feetPerMile), y(r.touchdownCross), 5, "touchdown");
  svg.groupEnd();
  svg.rect(plot.x, plot.y, plot.w, plot.h, "plot-border");
  plotLabel(svg, plot, "OFFSET FROM THE CENTRE LINE", "FEET");
  svg.text(plot.x + 8, plot.y + 16, "small", "LEFT (-)");
  svg.text(plot.x + 8, plot.bottom() - 8, "small", "RIGHT (+)");
  svg.text(plot.right() - 8, plot.y + 16, "small",
           "LOCALIZER FULL SCALE \xC2\xB1"
           "1.75\xC2\xB0",
           "end");
}

}  // namespace

// Draws the section from y down and returns the y where the next one can start. The area map is
// tried before the capture is checked, so it can appear without an approach. With neither, the
// section shrinks to a message and 90 units.
double drawApproach(Page& page, double y) {
  SvgText& svg = page.svg;
  const FlightRecord& r = page.record;
  sectionHeader(svg, y, "APPROACH", "DISTANCE TO THE THRESHOLD IN NAUTICAL MILES");
  const Box area{pageMargin, y + 66, 440, 440};
  const bool areaDrawn = drawApproachArea(page, area);
  const double px = area.right() + 90;
  if (!r.captured) {
    if (!areaDrawn) {
      svg.text(pageMargin, y + 56, "message", "NO STATION WITH AN APPROACH WAS TUNED");
      return y + 90;
    }
    svg.text(px, area.y + 20, "message", "NO APPROACH WAS CAPTURED");
    return area.bottom() + 60;
  }
  const Box height{px, y + 66, pageWidth - pageMargin - px, 170};
  const Box offset{px, height.bottom() + 70, height.w, 170};
  // One axis serves both plots, which share their left edge and width, so a given distance lies at
  // the same x in each.
  const DistanceAxis d = distanceAxis(r, height);
  heightPlot(page, height, d);
  offsetPlot(page, offset, d);
  svg.text(offset.right(), offset.bottom() + 38, "small", "MILES TO THE THRESHOLD", "end");
  // The area ends at y + 506 and the lower plot at y + 476, so the area decides and the result is
  // y + 566.
  return std::max(area.bottom(), offset.bottom()) + 60;
}

}  // namespace flightsim::debrief
