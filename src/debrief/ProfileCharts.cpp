// Altitude, airspeed and vertical speed against the simulated clock, with
// the earlier attempts at the same approach faintly under the approach.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "debrief/NumberText.h"
#include "debrief/SvgSections.h"

namespace flightsim::debrief {

void drawYAxis(SvgText& svg, const Box& plot, const LinearScale& y, const TickRange& range,
               int decimals, bool signs, std::string_view idPrefix) {
  int index = 0;
  for (const double v : range.ticks()) {
    const double py = y(v);
    svg.line(plot.x, py, plot.right(), py, v == 0 ? "zero" : "grid");
    std::string digits;
    appendRounded(digits, v, decimals);
    // Thousands apart, as the panel writes altitudes; a plus before what is
    // above zero where the sides have signs.
    std::string label;
    if (signs && digits != "0" && digits[0] != '-') label.push_back('+');
    const std::size_t point = std::min(digits.find('.'), digits.size());
    const std::size_t first = digits[0] == '-' ? 1 : 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
      if (std::fabs(v) >= 10000 && i > first && i < point && (point - i) % 3 == 0)
        label.push_back(',');
      label.push_back(digits[i]);
    }
    std::string id;
    if (!idPrefix.empty()) {
      id.append(idPrefix);
      id.append("tick-");
      appendInt(id, index++);
    }
    svg.text(plot.x - 8, py + 4, "tick", label, "end", id);
  }
}

void plotLabel(SvgText& svg, const Box& plot, std::string_view label, std::string_view unit) {
  std::string text(label);
  text.append("  (");
  text.append(unit);
  text.push_back(')');
  svg.text(plot.x, plot.y - 8, "axis-label", text);
}

namespace {

struct Quantity {
  std::string_view id;
  std::string_view label;
  std::string_view unit;
  float PassSample::*field;
  bool fromZero;
};

constexpr Quantity quantities[] = {
    {"altitude", "ALTITUDE", "FEET", &PassSample::altitude, true},
    {"airspeed", "AIRSPEED", "KNOTS", &PassSample::airspeed, true},
    {"vertical-speed", "VERTICAL SPEED", "FEET PER MINUTE", &PassSample::vertSpeed, false},
};

// The clock axis: a segment for the departure and one for the flight.
struct ClockAxis {
  ClockSegment departure;
  ClockSegment flight;
  bool hasDeparture = false;
  bool hasFlight = false;
  double x(const PassSample& s) const {
    return s.phase == PassPhase::departure ? departure.x(s.clockSec) : flight.x(s.clockSec);
  }
};

ClockAxis clockAxis(const FlightRecord& r, const Box& plot) {
  ClockAxis a;
  double d0 = 1e30, d1 = -1e30, f0 = 1e30, f1 = -1e30;
  forEachState(r, [&](const PassSample& s, bool) {
    if (!std::isfinite(s.clockSec)) return;
    if (s.phase == PassPhase::departure) {
      a.hasDeparture = true;
      d0 = std::min<double>(d0, s.clockSec);
      d1 = std::max<double>(d1, s.clockSec);
    } else {
      a.hasFlight = true;
      f0 = std::min<double>(f0, s.clockSec);
      f1 = std::max<double>(f1, s.clockSec);
    }
  });
  const double gap = 26;
  if (a.hasDeparture && a.hasFlight) {
    // Each phase in proportion to its time, the departure at least an eighth
    // of the width so that its roll can be read.
    const double share = std::clamp((d1 - d0) / std::max(1.0, (d1 - d0) + (f1 - f0)), 0.125, 0.5);
    const double wd = (plot.w - gap) * share;
    a.departure = {d0, d1, plot.x, plot.x + wd};
    a.flight = {f0, f1, plot.x + wd + gap, plot.right()};
  } else if (a.hasDeparture) {
    a.departure = {d0, d1, plot.x, plot.right()};
  } else if (a.hasFlight) {
    a.flight = {f0, f1, plot.x, plot.right()};
  }
  return a;
}

// A 12-pixel label on a patch of the plot's own colour, drawn over the grid.
void labelOnPatch(SvgText& svg, double x, double y, std::string_view cls, std::string_view text,
                  std::string_view anchor) {
  const double w = textWidthEstimate(text, 12);
  const double x0 = anchor == "end" ? x - w : anchor == "middle" ? x - w / 2 : x;
  svg.rect(x0 - 2, y - 12, w + 4, 16, "label-patch");
  svg.text(x, y, cls, text, anchor);
}

// The first state that meets pred, if any.
template <typename Pred>
const PassSample* firstState(const FlightRecord& r, Pred pred) {
  for (const PassSample& s : r.passes)
    if (pred(s)) return &s;
  if (r.end && pred(*r.end)) return &*r.end;
  return nullptr;
}

// The phase bands, or (labels) only their names, drawn over the grid.
void drawBands(SvgText& svg, const FlightRecord& r, const ClockAxis& a, const Box& plot,
               bool labels) {
  struct Band {
    PassPhase phase;
    double x0, x1;
  };
  std::vector<Band> bands;
  if (a.hasDeparture) bands.push_back({PassPhase::departure, a.departure.x0, a.departure.x1});
  if (a.hasFlight) {
    const PassSample* capture =
        firstState(r, [](const PassSample& s) { return s.phase == PassPhase::approach; });
    const double xc = capture ? a.x(*capture) : a.flight.x1;
    if (xc > a.flight.x0) bands.push_back({PassPhase::enRoute, a.flight.x0, xc});
    if (capture) bands.push_back({PassPhase::approach, xc, a.flight.x1});
  }
  for (const Band& b : bands) {
    std::string cls = "band-";
    cls.append(phaseId(b.phase));
    if (!labels) {
      svg.rect(b.x0, plot.y, std::max(1.0, b.x1 - b.x0), plot.h, cls);
      continue;
    }
    std::string word(phaseWord(b.phase));
    std::transform(word.begin(), word.end(), word.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    // Only where it fits, on a patch of its own so that no grid line runs
    // through it.
    const double w = textWidthEstimate(word, 12);
    if (b.x1 - b.x0 >= w + 4)
      labelOnPatch(svg, (b.x0 + b.x1) / 2, plot.y + 16, "band-label", word, "middle");
  }
}

void drawEvents(SvgText& svg, const FlightRecord& r, const ClockAxis& a, const Box& plot,
                bool labels) {
  const PassSample* capture =
      firstState(r, [](const PassSample& s) { return s.phase == PassPhase::approach; });
  const PassSample* contact = firstState(
      r, [](const PassSample& s) { return s.phase == PassPhase::approach && s.onGround; });
  // Each label on its own row, beside its line on whichever side has room.
  const auto mark = [&](const PassSample* s, std::string_view label, double row) {
    if (!s) return;
    const double x = a.x(*s);
    svg.line(x, plot.y, x, plot.bottom(), "event");
    if (!labels) return;
    if (x - plot.x > 90)
      labelOnPatch(svg, x - 4, plot.y + row, "event-label", label, "end");
    else
      labelOnPatch(svg, x + 4, plot.y + row, "event-label", label, "start");
  };
  mark(capture, "CAPTURE", 34);
  mark(contact, "TOUCHDOWN", 50);
  // Every mark with its pass, to replay from: a tick at the top of each
  // plot, the name and pass over the top one, on four rows in turn so that
  // marks a few passes apart stay readable.
  int row = 0;
  for (const MarkedPass& m : r.marks) {
    const PassSample* s = markState(r, m);
    if (!s) continue;
    const double x = a.x(*s);
    svg.line(x, plot.y, x, plot.y + 10, "mark-tick");
    if (!labels) continue;
    const double y = plot.y + 82 + 15 * (row++ % 4);
    if (x - plot.x > 120)
      labelOnPatch(svg, x - 3, y, "mark-label", markLabel(m), "end");
    else
      labelOnPatch(svg, x + 3, y, "mark-label", markLabel(m), "start");
  }
}

// Who flew: a strip along the foot of the plot under the part the autopilot
// (or the flight replayed) flew, and a line at the take-over.
void drawWhoFlew(SvgText& svg, const Page& page, const ClockAxis& a, const Box& plot, bool labels,
                 std::string_view id) {
  const PassSample* end = firstPartEnd(page);
  const PassSample* first = page.record.passes.empty() ? nullptr : &page.record.passes.front();
  if (end && first) {
    const double x0 = a.x(*first);
    const double x1 = a.x(*end);
    std::string bandId(id);
    bandId.append("-autopilot");
    svg.rect(x0, plot.bottom() - 10, std::max(1.0, x1 - x0), 10, "band-autopilot", bandId);
    if (labels) {
      // Inside the plot, above the strip, on whichever side of its end has room.
      const std::string_view words = firstPartWords(page.info);
      if (x1 - plot.x >= textWidthEstimate(words, 12) + 8)
        labelOnPatch(svg, x1 - 4, plot.bottom() - 14, "autopilot-label", words, "end");
      else
        labelOnPatch(svg, x0 + 4, plot.bottom() - 14, "autopilot-label", words, "start");
    }
  }
  if (const PassSample* t = takeoverState(page)) {
    const double x = a.x(*t);
    std::string lineId(id);
    lineId.append("-takeover");
    svg.line(x, plot.y, x, plot.bottom(), "takeover-event", lineId);
    if (!labels) return;
    if (x - plot.x > 90)
      labelOnPatch(svg, x - 4, plot.y + 66, "takeover-label", "TAKE-OVER", "end");
    else
      labelOnPatch(svg, x + 4, plot.y + 66, "takeover-label", "TAKE-OVER", "start");
  }
}

void drawClockTicks(SvgText& svg, const ClockAxis& a, const Box& plot, bool labels) {
  for (const ClockSegment* seg : {&a.departure, &a.flight}) {
    if ((seg == &a.departure && !a.hasDeparture) || (seg == &a.flight && !a.hasFlight)) continue;
    for (const double t : seg->ticks(90)) {
      const double x = seg->x(t);
      svg.line(x, plot.y, x, plot.bottom(), "grid");
      svg.line(x, plot.bottom(), x, plot.bottom() + 5, "axis");
      if (labels)
        svg.text(x, plot.bottom() + 19, "tick", clockText(static_cast<float>(t)), "middle");
    }
  }
  if (a.hasDeparture && a.hasFlight) {
    // The break between the two clocks.
    const double xb = (a.departure.x1 + a.flight.x0) / 2;
    svg.line(xb - 6, plot.bottom() + 6, xb - 2, plot.bottom() - 6, "axis");
    svg.line(xb + 2, plot.bottom() + 6, xb + 6, plot.bottom() - 6, "axis");
  }
}

void drawSeries(SvgText& svg, const FlightRecord& r, const ClockAxis& a, const LinearScale& y,
                const Quantity& q) {
  for (const PassPhase phase : {PassPhase::departure, PassPhase::enRoute, PassPhase::approach}) {
    int count = 0;
    forEachState(r, [&](const PassSample& s, bool) {
      if (s.phase != phase) return;
      if (count++ == 0) {
        std::string id = "profile-";
        id.append(q.id);
        id.push_back('-');
        id.append(phaseId(phase));
        svg.open("polyline").id(id).cls(trackClass(phase)).pointsBegin();
      }
      svg.point(a.x(s), y(s.*q.field));
    });
    if (count > 0) svg.pointsEnd().close();
  }
  // The capture pass, flown en route into the approach on one clock.
  const PassSample* prev = nullptr;
  forEachState(r, [&](const PassSample& s, bool) {
    if (prev && prev->phase == PassPhase::enRoute && s.phase == PassPhase::approach)
      svg.line(a.x(*prev), y(prev->*q.field), a.x(s), y(s.*q.field),
               trackClass(PassPhase::enRoute));
    prev = &s;
  });
}

// An earlier attempt's approach as the profiles draw it: its states on the
// stretch of final this flight flew too, each with its place on the clock
// axis.
struct ComparedState {
  double x;
  const PassSample* state;
};
struct ComparedTrack {
  std::size_t index;  // among the debrief's compared flights
  std::vector<ComparedState> states;
};

bool numbersFinite(const PassSample& s) {
  for (const Quantity& q : quantities)
    if (!std::isfinite(s.*q.field)) return false;
  return true;
}

// The clocks of two attempts say nothing of each other: each began at its
// own take-off, from its own seed, and flew its own way to the capture. On
// the same final course, though, the distance to the threshold is common to
// them, so an earlier attempt's state is drawn at the time this flight was
// at the same distance: over each moment of this approach stands what the
// earlier attempt did at that point of the final, which is what tells a
// pilot whether he was higher, faster or sinking harder there. Only the
// approach has that common measure (the departures and the routes differ),
// and only the stretch of final both flew has a time on this flight's
// clock: what the earlier attempt flew farther out or farther along is left
// out, and a flight that never captured the approach has nothing here.
std::vector<ComparedTrack> comparedTracks(const Page& page, const ClockAxis& a) {
  std::vector<ComparedTrack> out;
  if (page.info.compared.empty()) return out;
  AlongMap map;
  forEachState(page.record, [&](const PassSample& s, bool) {
    if (s.phase == PassPhase::approach) map.add(s.along, a.x(s));
  });
  for (std::size_t i = 0; i < page.info.compared.size(); ++i) {
    ComparedTrack t{i, {}};
    forEachState(page.info.compared[i], [&](const PassSample& s, bool) {
      if (s.phase != PassPhase::approach || !numbersFinite(s)) return;
      if (const auto x = map.x(s.along)) t.states.push_back({*x, &s});
    });
    if (t.states.size() >= 2) out.push_back(std::move(t));
  }
  return out;
}

void drawCompared(SvgText& svg, const std::vector<ComparedTrack>& tracks, const LinearScale& y,
                  const Quantity& q) {
  for (const ComparedTrack& t : tracks) {
    std::string id = "compare-profile-";
    id.append(q.id);
    id.push_back('-');
    appendInt(id, static_cast<long long>(t.index));
    svg.open("polyline").id(id).cls("track-compare").pointsBegin();
    for (const ComparedState& c : t.states) svg.point(c.x, y(c.state->*q.field));
    svg.pointsEnd().close();
  }
}

}  // namespace

double drawProfiles(Page& page, double y) {
  SvgText& svg = page.svg;
  const FlightRecord& r = page.record;
  const double plotX = pageMargin + 70;
  const double plotW = pageWidth - pageMargin - plotX;
  const double plotH = 150;
  double top = y + 66;
  const Box first{plotX, top, plotW, plotH};
  const ClockAxis axis = clockAxis(r, first);
  const std::vector<ComparedTrack> compared = comparedTracks(page, axis);
  sectionHeader(svg, y, "PROFILES",
                compared.empty() ? "AGAINST THE SIMULATED CLOCK (HH:MM:SS)"
                                 : "AGAINST THE SIMULATED CLOCK (HH:MM:SS); EARLIER ATTEMPTS "
                                   "FAINT, PLACED BY THE DISTANCE TO THE THRESHOLD");
  if (!axis.hasDeparture && !axis.hasFlight) {
    svg.text(pageMargin, top + 20, "message", "NO PASSES WERE FLOWN");
    return top + 50;
  }
  for (std::size_t i = 0; i < std::size(quantities); ++i) {
    const Quantity& q = quantities[i];
    const Box plot{plotX, top, plotW, plotH};
    double lo = q.fromZero ? 0 : 1e30;
    double hi = q.fromZero ? 500 : -1e30;
    const auto widen = [&](double v) {
      if (!std::isfinite(v)) return;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    };
    forEachState(r, [&](const PassSample& s, bool) { widen(s.*q.field); });
    // The earlier attempts inside the frame too.
    for (const ComparedTrack& t : compared)
      for (const ComparedState& c : t.states) widen(c.state->*q.field);
    if (!q.fromZero) {
      lo = std::min(lo, -500.0);
      hi = std::max(hi, 500.0);
    }
    const TickRange range = niceRange(lo, hi, 4);
    const LinearScale ys{range.lo, range.hi, plot.bottom(), plot.y};
    svg.rect(plot.x, plot.y, plot.w, plot.h, "plot");
    drawBands(svg, r, axis, plot, false);
    drawYAxis(svg, plot, ys, range, 0, false);
    const bool last = i + 1 == std::size(quantities);
    drawClockTicks(svg, axis, plot, last);
    // The labels over the grid, the flight over the labels.
    if (i == 0) drawBands(svg, r, axis, plot, true);
    drawEvents(svg, r, axis, plot, i == 0);
    drawWhoFlew(svg, page, axis, plot, i == 0, std::string("profile-") + std::string(q.id));
    drawCompared(svg, compared, ys, q);
    drawSeries(svg, r, axis, ys, q);
    svg.rect(plot.x, plot.y, plot.w, plot.h, "plot-border");
    plotLabel(svg, plot, q.label, q.unit);
    top += plotH + 52;
  }
  return top + 4;
}

}  // namespace flightsim::debrief
