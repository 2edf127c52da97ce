// The route: the whole flight on a Mercator chart with the stations, the
// approach gates, the departure runway and the start.
#include <span>
#include <string>
#include <vector>

#include "debrief/MercatorChart.h"
#include "debrief/NumberText.h"
#include "debrief/SvgSections.h"

namespace flightsim::debrief {
namespace {

std::string numbered(std::string_view prefix, int i) {
  std::string out(prefix);
  appendInt(out, i);
  return out;
}

std::string frequency(float mhz) {
  std::string out;
  appendRounded(out, mhz, 1);
  if (out.find('.') == std::string::npos) out.append(".0");
  return out;
}

// The point 11 miles out on the gate radial, and the end of the final
// course drawn from it: as far as the game's approach runs to the
// glide-path origin.
Position gateMiddle(const NavStation& st) {
  return rhumbStep(st.navLat, st.navLong, st.navCourseA, 11);
}
Position finalCourseEnd(const NavStation& st) {
  const Position mid = gateMiddle(st);
  return rhumbStep(mid.lat, mid.lon, st.navCourseB, approachStartAlongFt / feetPerMile);
}

void addTrack(const Page& page, ChartBounds& b) {
  forEachState(page.record, [&](const PassSample& s, bool) { b.add(page.placer.at(s)); });
}

// One polyline per phase, a point per pass (and the end state where the run
// ended in that phase), then dotted joins where one phase hands over.
void drawTrack(Page& page, const MercatorChart& chart, std::string_view idPrefix) {
  SvgText& svg = page.svg;
  for (const PassPhase phase : {PassPhase::departure, PassPhase::enRoute, PassPhase::approach}) {
    int count = 0;
    forEachState(page.record, [&](const PassSample& s, bool) {
      if (s.phase != phase) return;
      if (count++ == 0) {
        std::string id(idPrefix);
        id.append(phaseId(phase));
        svg.open("polyline").id(id).cls(trackClass(phase)).pointsBegin();
      }
      const Pixel p = chart.at(page.placer.at(s));
      svg.point(p.x, p.y);
    });
    if (count > 0) svg.pointsEnd().close();
  }
  // The capture pass was flown en route, into the capture point; between
  // the departure and the flight there is nothing flown, only the hand-over.
  const PassSample* prev = nullptr;
  forEachState(page.record, [&](const PassSample& s, bool) {
    if (prev && prev->phase != s.phase) {
      const Pixel a = chart.at(page.placer.at(*prev));
      const Pixel b = chart.at(page.placer.at(s));
      svg.line(a.x, a.y, b.x, b.y,
               prev->phase == PassPhase::enRoute ? trackClass(PassPhase::enRoute) : "track-join");
    }
    prev = &s;
  });
}

void drawMarks(Page& page, const MercatorChart& chart, std::string_view idPrefix) {
  SvgText& svg = page.svg;
  const FlightRecord& r = page.record;
  const Pixel start = chart.at(flightStartLat, flightStartLong);
  svg.circle(start.x, start.y, 5, "start", std::string(idPrefix) + "start");
  if (r.captured) {
    const Pixel c = chart.at(r.captureLat, r.captureLong);
    svg.circle(c.x, c.y, 7, "capture", std::string(idPrefix) + "capture");
  }
  if (const PassSample* t = takeoverState(page)) {
    const Pixel k = chart.at(page.placer.at(*t));
    svg.circle(k.x, k.y, 6, "takeover", std::string(idPrefix) + "takeover");
  }
  // The marks of the flight phase, each with its pass (those of the
  // departure lie on the runway, under the start).
  for (const MarkedPass& m : r.marks) {
    const PassSample* s = markState(r, m);
    if (!s || s->phase == PassPhase::departure) continue;
    const Pixel p = chart.at(page.placer.at(*s));
    svg.circle(p.x, p.y, 2.5, "mark-dot");
    svg.text(p.x + 5, p.y - 4, "mark-label", std::to_string(m.pass));
  }
  if (r.touchedDown) {
    const Position td = approachPosition(page.placer.approach(),
                                         r.touchdownAlong + thresholdAlongFt, r.touchdownCross);
    const Pixel t = chart.at(td);
    svg.circle(t.x, t.y, 5, "touchdown", std::string(idPrefix) + "touchdown");
  }
}

void drawRunways(Page& page, const MercatorChart& chart, std::string_view idPrefix) {
  SvgText& svg = page.svg;
  const FeetFrame& dep = page.placer.departure();
  const Pixel a = chart.at(departurePosition(dep, 0, 0));
  const Pixel b = chart.at(departurePosition(dep, runwayLengthFt, 0));
  svg.line(a.x, a.y, b.x, b.y, "runway", std::string(idPrefix) + "departure-runway");
  if (page.record.captured) {
    const FeetFrame& app = page.placer.approach();
    const Pixel t = chart.at(approachPosition(app, thresholdAlongFt, 0));
    const Pixel e = chart.at(approachPosition(app, farEndAlongFt, 0));
    svg.line(t.x, t.y, e.x, e.y, "runway", std::string(idPrefix) + "approach-runway");
  }
}

void drawGates(Page& page, const MercatorChart& chart, std::string_view idPrefix, int only) {
  SvgText& svg = page.svg;
  const auto& stations = page.stations;
  for (int i = 0; i < static_cast<int>(stations.size()); ++i) {
    const NavStation& st = stations[i];
    if (!hasApproach(st) || (only >= 0 && i != only)) continue;
    // The approach flown has its runway where the game laid it, on the
    // centre line from wherever in the gate the capture was; its final
    // course is that centre line, from the approach's start to the
    // threshold. Any other is drawn from the middle of its gate.
    const bool flown =
        page.record.captured && stationOf(page.stations, page.record.approachFreq) == i;
    const FeetFrame& app = page.placer.approach();
    const Pixel mid =
        chart.at(flown ? approachPosition(app, approachStartAlongFt, 0) : gateMiddle(st));
    const Pixel end =
        chart.at(flown ? approachPosition(app, thresholdAlongFt, 0) : finalCourseEnd(st));
    svg.line(mid.x, mid.y, end.x, end.y, "final", numbered(std::string(idPrefix) + "final-", i));
    const GateStretch g = gateStretch(st.navLat, st.navLong, st.navCourseA);
    const Pixel in = chart.at(g.inner);
    const Pixel out = chart.at(g.outer);
    svg.line(in.x, in.y, out.x, out.y, "gate", numbered(std::string(idPrefix) + "gate-", i));
  }
}

void drawStations(Page& page, const MercatorChart& chart, std::string_view idPrefix) {
  SvgText& svg = page.svg;
  const auto& stations = page.stations;
  for (int i = 0; i < static_cast<int>(stations.size()); ++i) {
    const NavStation& st = stations[i];
    const Pixel p = chart.at(st.navLat, st.navLong);
    svg.circle(p.x, p.y, 5, hasApproach(st) ? "station-ils" : "station",
               numbered(std::string(idPrefix) + "station-", i));
    // Beside the station, on its left near the chart's right edge.
    if (!chart.contains(p)) continue;
    if (p.x > chart.box().right() - 48)
      svg.text(p.x - 8, p.y - 7, "freq", frequency(st.navFreq), "end");
    else
      svg.text(p.x + 8, p.y - 7, "freq", frequency(st.navFreq));
  }
}

// What is drawn on a chart, as points, so that the north arrow and the scale
// bar can go where they hide the least of it.
std::vector<Pixel> drawnPoints(const Page& page, const MercatorChart& chart) {
  std::vector<Pixel> pts;
  for (const NavStation& st : page.stations) {
    const Pixel p = chart.at(st.navLat, st.navLong);
    pts.push_back(p);
    // The frequency written beside it.
    for (int dx = 10; dx <= 40; dx += 10) pts.push_back({p.x + dx, p.y - 10});
    if (hasApproach(st)) {
      pts.push_back(chart.at(gateMiddle(st)));
      pts.push_back(chart.at(finalCourseEnd(st)));
    }
  }
  forEachState(page.record,
               [&](const PassSample& s, bool) { pts.push_back(chart.at(page.placer.at(s))); });
  return pts;
}

int pointsWithin(const std::vector<Pixel>& pts, double x, double y, double w, double h) {
  int n = 0;
  for (const Pixel& p : pts)
    if (p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h) ++n;
  return n;
}

// The north arrow in the clearer top corner (the right one when both are
// as clear), the scale bar in the clearer bottom corner (the left one).
void drawArrowAndScale(Page& page, const MercatorChart& chart, double scaleWidth) {
  const Box& b = chart.box();
  const std::vector<Pixel> pts = drawnPoints(page, chart);
  // Left of the arrow's place on the left stand the latitude labels.
  const double aw = 56, ah = 62, leftX = b.x + 56;
  const bool arrowLeft =
      pointsWithin(pts, leftX, b.y, aw, ah) < pointsWithin(pts, b.right() - aw, b.y, aw, ah);
  chart.drawNorthArrow(page.svg, (arrowLeft ? leftX : b.right() - aw) + aw / 2, b.y + 16);
  const double sw = scaleWidth + 50, sh = 56;
  const bool scaleRight = pointsWithin(pts, b.right() - sw, b.bottom() - sh, sw, sh) <
                          pointsWithin(pts, b.x, b.bottom() - sh, sw, sh);
  chart.drawScaleBar(page.svg, scaleRight ? b.right() - sw : b.x + 18, b.bottom() - 44, scaleWidth);
}

void legendLine(SvgText& svg, double x, double y, std::string_view cls, std::string_view label) {
  svg.line(x, y - 4, x + 26, y - 4, cls);
  svg.text(x + 32, y, "legend", label);
}

void legendDot(SvgText& svg, double x, double y, std::string_view cls, double r,
               std::string_view label) {
  svg.circle(x + 13, y - 4, r, cls);
  svg.text(x + 32, y, "legend", label);
}

void drawLegend(SvgText& svg, double y) {
  double x = pageMargin;
  legendLine(svg, x, y, "track-departure", "DEPARTURE");
  legendLine(svg, x += 130, y, "track-en-route", "EN ROUTE");
  legendLine(svg, x += 120, y, "track-approach", "APPROACH");
  legendDot(svg, x += 125, y, "station", 5, "VOR/DME");
  legendDot(svg, x += 110, y, "station-ils", 5, "VOR/DME WITH APPROACH");
  legendLine(svg, x += 200, y, "gate", "GATE, 10-12 NM");
  legendLine(svg, x += 150, y, "final", "FINAL COURSE");
  y += 22;
  x = pageMargin;
  legendDot(svg, x, y, "start", 5, "START OF THE FLIGHT PHASE");
  legendLine(svg, x += 250, y, "runway", "RUNWAY");
  legendDot(svg, x += 120, y, "capture", 6, "CAPTURE");
  legendDot(svg, x += 110, y, "touchdown", 5, "TOUCHDOWN");
  legendDot(svg, x += 140, y, "takeover", 6, "TAKE-OVER");
}

// The area flown: the track, the start, the stations tuned with their gates
// and final courses, and every station within a few miles of that; at least
// some 12 miles across so that a short flight keeps its surroundings.
ChartBounds flownBounds(const Page& page, std::span<const NavStation> stations) {
  ChartBounds b;
  b.add({flightStartLat, flightStartLong});
  addTrack(page, b);
  std::vector<bool> tuned(stations.size(), false);
  forEachState(page.record, [&](const PassSample& s, bool) {
    if (s.phase == PassPhase::departure) return;
    for (std::size_t i = 0; i < stations.size(); ++i)
      if (stations[i].navFreq == s.vorFreq) tuned[i] = true;
  });
  for (std::size_t i = 0; i < stations.size(); ++i) {
    const NavStation& st = stations[i];
    if (!tuned[i]) continue;
    b.add({st.navLat, st.navLong});
    if (!hasApproach(st)) continue;
    b.add(gateStretch(st.navLat, st.navLong, st.navCourseA).outer);
    b.add(finalCourseEnd(st));
  }
  const Position mid{(b.latMin + b.latMax) / 2, (b.longMin + b.longMax) / 2};
  for (const float course : {0.0f, 90.0f, 180.0f, 270.0f})
    b.add(rhumbStep(mid.lat, mid.lon, course, 6));
  const ChartBounds flown = b;
  for (const NavStation& st : stations) {
    if (st.navLat >= flown.latMin - 0.1f && st.navLat <= flown.latMax + 0.1f &&
        st.navLong >= flown.longMin - 0.13f && st.navLong <= flown.longMax + 0.13f)
      b.add({st.navLat, st.navLong});
  }
  return b;
}

// Every station, the gates with their final courses, the start and the track.
ChartBounds wholeMapBounds(const Page& page, std::span<const NavStation> stations) {
  ChartBounds b;
  for (const NavStation& st : stations) {
    b.add({st.navLat, st.navLong});
    if (!hasApproach(st)) continue;
    b.add(gateStretch(st.navLat, st.navLong, st.navCourseA).outer);
    b.add(finalCourseEnd(st));
  }
  b.add({flightStartLat, flightStartLong});
  addTrack(page, b);
  return b;
}

void drawRouteOn(Page& page, const Box& box, const ChartBounds& bounds, std::string_view prefix,
                 double scaleWidth) {
  SvgText& svg = page.svg;
  const MercatorChart chart(box, bounds, 0.04);
  std::string clip = "clip-";
  clip.append(prefix);
  clip.pop_back();  // the prefix's dash
  chart.drawFrame(svg, clip);
  svg.open("g").attr("clip-path", "url(#" + clip + ")").body();
  svg.raw().push_back('\n');
  drawGates(page, chart, prefix, -1);
  drawRunways(page, chart, prefix);
  drawTrack(page, chart, std::string(prefix) + "track-");
  drawStations(page, chart, prefix);
  drawMarks(page, chart, prefix);
  svg.groupEnd();
  chart.drawBorder(svg);
  drawArrowAndScale(page, chart, scaleWidth);
}

}  // namespace

double drawRouteChart(Page& page, double y) {
  SvgText& svg = page.svg;
  sectionHeader(svg, y, "ROUTE", "MERCATOR PROJECTION, TRUE NORTH UP");
  const std::span<const NavStation> stations = page.stations;
  // The area flown, then the whole map of the stations.
  const Box box{pageMargin, y + 36, contentWidth, 600};
  drawRouteOn(page, box, flownBounds(page, stations), "route-", 240);
  drawLegend(svg, box.bottom() + 26);
  const double mapTop = box.bottom() + 100;
  svg.text(pageMargin, mapTop - 8, "axis-label", "THE WHOLE MAP OF THE STATIONS");
  const Box map{pageMargin, mapTop, contentWidth, 420};
  drawRouteOn(page, map, wholeMapBounds(page, stations), "map-", 240);
  return map.bottom() + 40;
}

// The approach area: the gate of the approach flown (or of the last station
// with an approach that was tuned), its final course, the runway laid down
// from the capture, and the track nearby.
bool drawApproachArea(Page& page, const Box& box) {
  SvgText& svg = page.svg;
  const int station = approachStation(page);
  if (station < 0) return false;
  const NavStation& st = page.stations[station];
  const Position mid = gateMiddle(st);

  ChartBounds bounds;
  bounds.add({st.navLat, st.navLong});
  bounds.add(gateStretch(st.navLat, st.navLong, st.navCourseA).outer);
  bounds.add(finalCourseEnd(st));
  const FlightRecord& r = page.record;
  if (r.captured) {
    bounds.add({r.captureLat, r.captureLong});
    bounds.add(approachPosition(page.placer.approach(), farEndAlongFt, 0));
  }
  forEachState(r, [&](const PassSample& s, bool) {
    const Position p = page.placer.at(s);
    if (s.phase == PassPhase::approach) {
      bounds.add(p);
    } else if (s.phase == PassPhase::enRoute &&
               courseAndDistance(mid.lat, mid.lon, p.lat, p.lon).distance <= 8) {
      bounds.add(p);
    }
  });
  const MercatorChart chart(box, bounds, 0.08);
  chart.drawFrame(svg, "clip-area");
  svg.open("g").attr("clip-path", "url(#clip-area)").body();
  svg.raw().push_back('\n');
  const Pixel s = chart.at(st.navLat, st.navLong);
  const Pixel outer = chart.at(gateStretch(st.navLat, st.navLong, st.navCourseA).outer);
  svg.line(s.x, s.y, outer.x, outer.y, "radial");
  drawGates(page, chart, "area-", station);
  drawRunways(page, chart, "area-");
  drawTrack(page, chart, "area-track-");
  drawStations(page, chart, "area-");
  drawMarks(page, chart, "area-");
  svg.groupEnd();
  chart.drawBorder(svg);
  drawArrowAndScale(page, chart, box.w / 3);

  std::string caption = "GATE OF ";
  caption.append(frequency(st.navFreq));
  caption.append(": RADIAL ");
  caption.append(courseText(st.navCourseA));
  caption.append(", FINAL COURSE ");
  caption.append(courseText(st.navCourseB));
  svg.text(box.x, box.y - 8, "axis-label", caption);
  return true;
}

}  // namespace flightsim::debrief
