// The parts every section shares, and the title block.
#include <cmath>
#include <string>

#include "debrief/LandingPosition.h"
#include "debrief/NumberText.h"
#include "debrief/SvgSections.h"

namespace flightsim::debrief {

TrackPlacer::TrackPlacer(const FlightRecord& record)
    : departure_(departureFrame()), captured_(record.captured) {
  if (captured_)
    approach_ = approachFrame(record.captureLat, record.captureLong, record.finalCourse);
}

Position TrackPlacer::at(const PassSample& s) const {
  switch (s.phase) {
    case PassPhase::departure:
      return departurePosition(departure_, s.along, s.across);
    case PassPhase::approach:
      if (captured_) return approachPosition(approach_, s.along, s.across);
      break;
    case PassPhase::enRoute:
      break;
  }
  return {s.latitude, s.longitude};
}

void forEachState(const FlightRecord& record,
                  const std::function<void(const PassSample&, bool end)>& fn) {
  for (const PassSample& s : record.passes) fn(s, false);
  if (record.end) fn(*record.end, true);
}

int stationOf(std::span<const NavStation> stations, float freq) {
  for (int i = 0; i < static_cast<int>(stations.size()); ++i)
    if (stations[i].navFreq == freq) return i;
  return -1;
}

int approachStation(const Page& page) {
  const FlightRecord& r = page.record;
  if (r.captured) {
    const int i = stationOf(page.stations, r.approachFreq);
    if (i >= 0) return i;
  }
  int found = -1;
  forEachState(r, [&](const PassSample& s, bool) {
    if (s.phase != PassPhase::enRoute) return;
    const int i = stationOf(page.stations, s.vorFreq);
    if (i >= 0 && hasApproach(page.stations[i])) found = i;
  });
  return found;
}

void sectionHeader(SvgText& svg, double y, std::string_view title, std::string_view note) {
  svg.text(pageMargin, y + 16, "h2", title);
  if (!note.empty()) svg.text(pageWidth - pageMargin, y + 16, "note", note, "end");
  svg.line(pageMargin, y + 23, pageWidth - pageMargin, y + 23, "rule");
}

std::string_view trackClass(PassPhase phase) {
  switch (phase) {
    case PassPhase::departure:
      return "track-departure";
    case PassPhase::enRoute:
      return "track-en-route";
    case PassPhase::approach:
      return "track-approach";
  }
  return "track-departure";
}

std::string_view phaseId(PassPhase phase) {
  switch (phase) {
    case PassPhase::departure:
      return "departure";
    case PassPhase::enRoute:
      return "en-route";
    case PassPhase::approach:
      return "approach";
  }
  return "departure";
}

namespace {

void field(SvgText& svg, double x, double y, std::string_view key, std::string_view value,
           std::string_view id) {
  svg.text(x, y, "key", key);
  svg.text(x, y + 20, "value", value, "start", id);
}

// Long texts from outside are cut so that they keep to their column.
std::string_view clipped(std::string_view text, std::size_t max) {
  return text.size() <= max ? text : text.substr(0, max);
}

std::string frequencyText(float mhz) {
  std::string out;
  appendRounded(out, mhz, 1);
  if (out.find('.') == std::string::npos) out.append(".0");
  out.append(" MHZ");
  return out;
}

}  // namespace

double drawTitleBlock(Page& page, double y) {
  SvgText& svg = page.svg;
  const FlightRecord& r = page.record;
  const double h = 176;
  svg.rect(pageMargin, y, contentWidth, h, "panel");
  const double x = pageMargin + 20;
  svg.text(x, y + 36, "h1", "FLIGHT DEBRIEF");
  svg.text(pageWidth - pageMargin - 20, y + 36, "callsign", "KORVAN 312", "end");

  std::string seed;
  appendUnsigned(seed, page.info.seed);
  const double row1 = y + 62;
  field(svg, x, row1, "SEED", seed, "title-seed");
  field(svg, x + 170, row1, "DATE", page.info.date.empty() ? "-" : clipped(page.info.date, 30),
        "title-date");

  std::string passes;
  appendInt(passes, static_cast<long long>(r.passes.size()));
  field(svg, x + 470, row1, "PASSES", passes, "title-passes");

  std::string clock = "-";
  if (!r.passes.empty()) {
    clock = clockText(r.passes.front().clockSec);
    clock.append(" TO ");
    clock.append(clockText(r.end ? r.end->clockSec : r.passes.back().clockSec));
  }
  field(svg, x + 620, row1, "SIMULATED CLOCK", clock, "title-clock");

  const double row2 = y + 112;
  field(svg, x, row2, "END", page.info.endTitle.empty() ? "-" : clipped(page.info.endTitle, 64),
        "title-end");

  std::string approach = "NONE CAPTURED";
  if (r.captured) {
    approach = frequencyText(r.approachFreq);
    approach.append(", FINAL COURSE ");
    approach.append(courseText(r.finalCourse));
  }
  field(svg, x + 620, row2, "APPROACH", approach, "title-approach");

  svg.text(x, y + 160, "key", "LANDING POSITION");
  if (r.touchedDown) {
    const ReportedPosition p = reportedPosition(r.touchdownAlong, r.touchdownCross);
    std::string both = p.along;
    both.append(", ");
    both.append(p.cross);
    svg.text(x + 150, y + 160, "value", both, "start", "title-landing");
  } else {
    svg.text(x + 150, y + 160, "value", "NO TOUCHDOWN", "start", "title-landing");
  }
  return y + h + 30;
}

}  // namespace flightsim::debrief
