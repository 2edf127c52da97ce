/*
 * Fits a Mercator projection into a box of the picture and draws the chart's furniture: graticule,
 * border, north arrow and scale bar. The constructor settles the geometry once, as a left edge, a
 * top edge and a single scale, and at() uses these to turn positions into pixels. It also keeps
 * the widened edges as latitudes and longitudes, from which the grid lines and the scale bar are
 * worked out. Longitudes count westward, so they grow towards the left of the chart.
 */
#include "debrief/MercatorChart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "debrief/NumberText.h"

namespace flightsim::debrief {
namespace {

// Graticule spacings in degrees, from 5 minutes to 30 degrees.
constexpr double graticuleSteps[] = {1.0 / 12, 1.0 / 6, 0.25, 0.5, 1, 2, 5, 10, 15, 30};

// Takes the finest spacing that leaves at most 8 intervals up and 10 across. For 3 by 4 degrees,
// 0.25 would give 12 intervals up, so the answer is 0.5 with 6 and 8. The table must stay in
// ascending order for this.
double graticuleStep(double latSpan, double longSpan) {
  for (const double s : graticuleSteps)
    if (latSpan / s <= 8 && longSpan / s <= 10) return s;
  return 30;
}

// "40°N", "39°50'N", "75°15'W".
std::string angleText(double degrees, char hemisphere, bool minutes) {
  std::string out;
  // Rounding to whole minutes before splitting means the minutes part can't come out as 60:
  // 39.8333 becomes 2390 minutes, which is 39 degrees and 50 minutes.
  const long long totalMinutes = std::llround(degrees * 60);
  appendInt(out, totalMinutes / 60);
  out.append("\xC2\xB0");
  if (minutes && totalMinutes % 60 != 0) {
    const long long m = totalMinutes % 60;
    if (m < 10) out.push_back('0');
    appendInt(out, m);
    out.push_back('\'');
  }
  out.push_back(hemisphere);
  return out;
}

}  // namespace

void ChartBounds::add(Position p) {
  // One position that is not finite would otherwise upset the bounds of the whole chart.
  if (!std::isfinite(p.lat) || !std::isfinite(p.lon)) return;
  latMin = std::min(latMin, p.lat);
  latMax = std::max(latMax, p.lat);
  longMin = std::min(longMin, p.lon);
  longMax = std::max(longMax, p.lon);
}

// Inverts meridionalParts by bisection, relying on it to grow with latitude. The wanted value
// stays above the parts of lo and not above those of hi. Input beyond either end returns that end.
float latitudeOfParts(float parts) {
  float lo = 0;
  float hi = 89.98333f;
  if (parts <= meridionalParts(lo)) return lo;
  if (parts >= meridionalParts(hi)) return hi;
  for (int i = 0; i < 60; ++i) {
    const float mid = (lo + hi) / 2;
    // Once mid meets a bound, lo and hi are neighbouring floats and halving can't get closer.
    if (mid <= lo || mid >= hi) break;
    (meridionalParts(mid) < parts ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

MercatorChart::MercatorChart(Box box, ChartBounds b, double padFraction) : box_(box) {
  // Without any point the bounds are still inside out, so the chart is centred on the flight's
  // starting position instead.
  if (b.empty()) b.add({flightStartLat, flightStartLong});
  // The western corner takes the largest longitude because longitudes count westward.
  const ChartPoint sw = mercator(b.latMin, b.longMax);
  const ChartPoint ne = mercator(b.latMax, b.longMin);
  double x0 = sw.x;
  double x1 = ne.x;
  double y0 = sw.y;
  double y1 = ne.y;
  // At least a couple of miles across, then the margin.
  const double minSpan = 4;
  // A single point or a straight north-south track has no width, and the scale below divides by
  // it. A span from 10 to 11 becomes 8.5 to 12.5.
  if (x1 - x0 < minSpan) {
    const double c = (x0 + x1) / 2;
    x0 = c - minSpan / 2;
    x1 = c + minSpan / 2;
  }
  if (y1 - y0 < minSpan) {
    const double c = (y0 + y1) / 2;
    y0 = c - minSpan / 2;
    y1 = c + minSpan / 2;
  }
  // The margin goes on both sides, so a fraction of 0.1 makes a span of 4 into 4.8.
  const double padX = (x1 - x0) * padFraction;
  const double padY = (y1 - y0) * padFraction;
  x0 -= padX;
  x1 += padX;
  y0 -= padY;
  y1 += padY;
  // Widen the narrower side to the box's proportions.
  const double aspect = box.w / box.h;
  // Only ever widens, so no point is lost. In a box of 800 by 400 a span of 100 by 100 becomes 200
  // by 100, at 4 pixels per unit both ways.
  if ((x1 - x0) / (y1 - y0) < aspect) {
    const double c = (x0 + x1) / 2;
    const double half = (y1 - y0) * aspect / 2;
    x0 = c - half;
    x1 = c + half;
  } else {
    const double c = (y0 + y1) / 2;
    const double half = (x1 - x0) / aspect / 2;
    y0 = c - half;
    y1 = c + half;
  }
  minX_ = x0;
  maxY_ = y1;
  scale_ = box.w / (x1 - x0);
  // Chart x is minus the minutes of west longitude, so the right edge x1 gives the eastern
  // longitude: -4440 is 74 degrees west.
  longEast_ = static_cast<float>(-x1 / 60);
  longWest_ = static_cast<float>(-x0 / 60);
  latMin_ = latitudeOfParts(static_cast<float>(y0));
  latMax_ = latitudeOfParts(static_cast<float>(y1));
}

Pixel MercatorChart::at(Position p) const {
  const ChartPoint c = mercator(p);
  return {px(c), py(c)};
}

// Measures the parts over about one degree around the middle latitude. Dividing by b - a keeps the
// result right where the range is cut short at either end.
double MercatorChart::pixelsPerMile() const {
  const float mid = (latMin_ + latMax_) / 2;
  const float a = std::max(0.0f, mid - 0.5f);
  const float b = std::min(89.98333f, mid + 0.5f);
  // The parts of a degree of latitude there, per 60 miles.
  return (meridionalParts(b) - meridionalParts(a)) * scale_ / ((b - a) * 60);
}

bool MercatorChart::contains(Pixel p) const {
  return p.x >= box_.x && p.x <= box_.right() && p.y >= box_.y && p.y <= box_.bottom();
}

void MercatorChart::drawFrame(SvgText& svg, std::string_view clipId) const {
  svg.open("clipPath").id(clipId).body();
  svg.raw().push_back('\n');
  svg.rect(box_.x, box_.y, box_.w, box_.h, "");
  svg.end("clipPath");
  svg.rect(box_.x, box_.y, box_.w, box_.h, "chart");

  const double step = graticuleStep(latMax_ - latMin_, longWest_ - longEast_);
  const bool minutes = step < 1;
  svg.groupBegin("graticule");
  // Starts at the first multiple of the step inside the chart: from 39.6 with a step of 0.5 that
  // is 40. A parallel has the same y at every longitude, so the western edge serves for all of
  // them.
  for (double lat = std::ceil(latMin_ / step) * step; lat <= latMax_; lat += step) {
    const double y = at(static_cast<float>(lat), longWest_).y;
    svg.line(box_.x, y, box_.right(), y, "grid");
    // Clear of the longitude labels and the scale bar along the bottom edge.
    if (y > box_.y + 14 && y < box_.bottom() - 60)
      svg.text(box_.x + 4, y - 3, "tick", angleText(lat, 'N', minutes));
  }
  for (double lon = std::ceil(longEast_ / step) * step; lon <= longWest_; lon += step) {
    const double x = at(latMin_, static_cast<float>(lon)).x;
    svg.line(x, box_.y, x, box_.bottom(), "grid");
    if (x > box_.x + 56 && x < box_.right() - 56)
      svg.text(x + 3, box_.bottom() - 4, "tick", angleText(lon, 'W', minutes));
  }
  svg.groupEnd();
}

void MercatorChart::drawBorder(SvgText& svg) const {
  svg.rect(box_.x, box_.y, box_.w, box_.h, "chart-border");
}

// y is the baseline of the letter N; the compass circle hangs below it, down to y + 39.
void MercatorChart::drawNorthArrow(SvgText& svg, double x, double y) const {
  svg.groupBegin("north-arrow");
  svg.circle(x, y + 22, 17, "compass");
  svg.open("polygon")
      .cls("north")
      .pointsBegin()
      .point(x, y + 4)
      .point(x + 7, y + 30)
      .point(x, y + 24)
      .point(x - 7, y + 30)
      .pointsEnd()
      .close();
  svg.text(x, y - 2, "north-label", "N", "middle");
  svg.groupEnd();
}

void MercatorChart::drawScaleBar(SvgText& svg, double x, double y, double maxWidthPx) const {
  const double perMile = pixelsPerMile();
  if (!(perMile > 0)) return;
  double miles = 1;
  for (const double m : {1.0, 2.0, 5.0, 10.0, 20.0, 25.0, 50.0, 100.0, 200.0, 250.0, 500.0, 1000.0,
                         2000.0, 5000.0}) {
    // The list ascends, so the last length that fits wins: at 3 pixels per mile and 200 allowed,
    // 50 miles give a bar of 150 pixels.
    if (m * perMile <= maxWidthPx) miles = m;
  }
  const double w = miles * perMile;
  svg.groupBegin("scale-bar");
  svg.rect(x, y, w / 2, 6, "scale-dark");
  svg.rect(x + w / 2, y, w / 2, 6, "scale-light");
  svg.text(x, y - 5, "tick", "0");
  std::string half;
  appendRounded(half, miles / 2, 1);
  svg.text(x + w / 2, y - 5, "tick", half, "middle");
  std::string label;
  appendRounded(label, miles, 0);
  label.append(" NM");
  svg.text(x + w, y - 5, "tick", label, "middle");
  // Mercator scale grows with latitude, so the bar names the latitude it holds for.
  std::string note = "AT ";
  note.append(angleText(std::round((latMin_ + latMax_) / 2), 'N', false));
  svg.text(x, y + 19, "small", note);
  svg.groupEnd();
}

}  // namespace flightsim::debrief
