// The parts every section shares, and the title block.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "debrief/LandingPosition.h"
#include "debrief/NumberText.h"
#include "debrief/SvgSections.h"

namespace flightsim::debrief {

// The approach frame can only be laid down from a capture point. Without one it keeps its default
// value, and at() does not use it.
TrackPlacer::TrackPlacer(const FlightRecord& record)
    : departure_(departureFrame()), captured_(record.captured) {
  if (captured_)
    approach_ = approachFrame(record.captureLat, record.captureLong, record.finalCourse);
}

// Turns a sample into a chart position. The meaning of along and across depends on the phase, so
// the phase picks the frame. An approach sample in a record without a capture falls back to the
// sample's own latitude and longitude, as en route.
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

// A takeoverPass of 0 means nobody took over. Otherwise the first sample at or after that pass is
// taken, so the exact pass need not be in the record: with samples at 100 and 110 and a take-over
// at 105, the one at 110 is returned. The end state is not searched.
const PassSample* takeoverState(const Page& page) {
  if (page.info.takeoverPass == 0) return nullptr;
  for (const PassSample& s : page.record.passes)
    if (static_cast<std::uint64_t>(s.pass) >= page.info.takeoverPass) return &s;
  return nullptr;
}

// The binary search needs the passes in ascending order of their number. A pass may be held both
// as a sample and as the end state; the sample wins except for a stop.
const PassSample* markState(const FlightRecord& record, const MarkedPass& mark) {
  const auto it =
      std::lower_bound(record.passes.begin(), record.passes.end(), mark.pass,
                       [](const PassSample& s, std::int32_t pass) { return s.pass < pass; });
  if (it != record.passes.end() && it->pass == mark.pass) {
    // The end state is the last pass after its step: a stop shows there.
    if (record.end && record.end->pass == mark.pass && mark.mark == FlightMark::stopped)
      return &*record.end;
    return &*it;
  }
  return record.end && record.end->pass == mark.pass ? &*record.end : nullptr;
}

std::string markLabel(const MarkedPass& mark) {
  std::string label(markName(mark.mark));
  label += ' ';
  label += std::to_string(mark.pass);
  return label;
}

const PassSample* firstPartEnd(const Page& page) {
  const FlightRecord& r = page.record;
  // Returning here on an empty record also keeps back() below from being called on an empty list.
  if (firstPartWords(page.info).empty() || r.passes.empty()) return nullptr;
  if (page.info.takeoverPass == 0) return r.end ? &*r.end : &r.passes.back();
  return takeoverState(page);
}

// The comparison is exact, so a frequency that differs by the smallest rounding finds nothing. If
// two rows share a frequency, the first is returned.
int stationOf(std::span<const NavStation> stations, float freq) {
  for (int i = 0; i < static_cast<int>(stations.size()); ++i)
    if (stations[i].navFreq == freq) return i;
  return -1;
}

// A captured approach decides, provided its frequency is in the table; if not, the search goes on
// among the stations tuned en route.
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
    // Later matches overwrite earlier ones, which makes it the last. Tuning a station without an
    // approach afterwards leaves found as it was.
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
  // Reached only by a value outside the three phases, which is then drawn as the departure.
  return "track-departure";
}

// These words are joined to a chart's prefix to form element ids, so route-track- and en-route
// give route-track-en-route. Changing one changes the ids in the picture.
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

// Counts characters and not bytes, by skipping the UTF-8 continuation bytes, whose top two bits
// are 10. Ten characters at 15 pixels give 10 * 15 * 0.8 = 120.
double textWidthEstimate(std::string_view text, double fontPx) {
  std::size_t chars = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
  return static_cast<double>(chars) * fontPx * 0.8;
}

namespace {

// Long texts from outside are cut so that they keep to the block.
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

// The key and id are views, so the text behind them must outlive the list. The value is a string
// of its own because most values are put together in local variables.
struct Field {
  std::string_view key;
  std::string value;
  std::string_view id;
  double column;  // where it stands when the fields before it leave room
};

// The title block's fields, key above value, left to right in their columns;
// a field that would reach into the next one, or past the block, moves right
// or down to a row of its own, so that no two texts overlap.
double layOutFields(SvgText& svg, const std::vector<Field>& fields, double x, double right,
                    double top) {
  constexpr double gap = 24;
  constexpr double rowHeight = 50;
  double y = top;
  double cursor = x;
  bool rowEmpty = true;
  for (const Field& f : fields) {
    // The key and value share a left edge, so the wider of the two sets the room the field takes.
    const double w = std::max(textWidthEstimate(f.key, keyEm), textWidthEstimate(f.value, valueEm));
    // A field stands in its column unless the one before reaches past it. With x = 60 and a short
    // seed, a date of 30 characters starts at 230, is taken as 360 wide and moves the cursor to
    // 614, so the passes start there and not at 530.
    double at = std::max(x + f.column, cursor);
    // The first field never wraps, which would leave a blank row above it.
    if (!rowEmpty && at + w > right) {
      y += rowHeight;
      at = x + f.column;
      // A column of 1e9 lies past any right edge, so such a field takes a new row above and then
      // starts at the left here. That is how a caller asks for a fresh row.
      if (at + w > right) at = x;
    }
    svg.text(at, y, "key", f.key, "start", std::string(f.id) + "-key");
    svg.text(at, y + 20, "value", f.value, "start", f.id);
    cursor = at + w + gap;
    rowEmpty = false;
  }
  return y + rowHeight;
}

}  // namespace

// Collects the fields in reading order, lays them out, then writes the panel and the fields. The
// order of the list is the order on the page, since a column only counts within the row a field
// lands in.
double drawTitleBlock(Page& page, double y) {
  SvgText& svg = page.svg;
  const FlightRecord& r = page.record;
  const double x = pageMargin + 20;
  const double right = pageWidth - pageMargin - 20;

  std::vector<Field> fields;
  std::string seed;
  appendUnsigned(seed, page.info.seed);
  fields.push_back({"SEED", seed, "title-seed", 0});
  fields.push_back({"DATE", std::string(page.info.date.empty() ? "-" : clipped(page.info.date, 30)),
                    "title-date", 170});
  std::string passes;
  appendInt(passes, static_cast<long long>(r.passes.size()));
  fields.push_back({"PASSES", passes, "title-passes", 470});
  std::string clock = "-";
  if (!r.passes.empty()) {
    // The clock runs to the end state when there is one, otherwise to the last sample; an empty
    // record keeps the dash.
    clock = clockText(r.passes.front().clockSec);
    clock.append(" TO ");
    clock.append(clockText(r.end ? r.end->clockSec : r.passes.back().clockSec));
  }
  fields.push_back({"SIMULATED CLOCK", clock, "title-clock", 620});
  // The end and the approach start a row of their own.
  fields.push_back({"END",
                    std::string(page.info.endTitle.empty() ? "-" : clipped(page.info.endTitle, 64)),
                    "title-end", 1e9});
  std::string approach = "NONE CAPTURED";
  if (r.captured) {
    approach = frequencyText(r.approachFreq);
    approach.append(", FINAL COURSE ");
    approach.append(courseText(r.finalCourse));
  }
  fields.push_back({"APPROACH", approach, "title-approach", 620});
  std::string landing = "NO TOUCHDOWN";
  if (r.touchedDown) {
    const ReportedPosition p = reportedPosition(r.touchdownAlong, r.touchdownCross);
    landing = p.along;
    landing.append(", ");
    landing.append(p.cross);
  }
  fields.push_back({positionTitle(r.ending), landing, "title-landing", 1e9});
  // The card: its verdicts, then its worst item, each a row of its own.
  static constexpr std::string_view cardKeys[] = {"APPROACH AND LANDING CARD", "WORST ITEM"};
  static constexpr std::string_view cardIds[] = {"title-card", "title-card-worst"};
  // Stops at the shorter of the two lists: a missing line leaves its row out, and lines past the
  // second are not shown. The keys and ids are matched by index.
  for (std::size_t i = 0; i < page.info.cardLines.size() && i < std::size(cardKeys); ++i) {
    fields.push_back(
        {cardKeys[i], std::string(clipped(page.info.cardLines[i], 90)), cardIds[i], 1e9});
  }
  std::string flownBy(firstPartWords(page.info));
  if (flownBy.empty()) {
    flownBy = "THE PILOT";
  } else if (page.info.takeoverPass > 0) {
    flownBy.append(" TO PASS ");
    // The test above for a pass over 0 keeps this unsigned subtraction from wrapping. A take-over
    // at pass 500 reads TO PASS 499, THE PILOT FROM PASS 500.
    appendUnsigned(flownBy, page.info.takeoverPass - 1);
    flownBy.append(", THE PILOT FROM PASS ");
    appendUnsigned(flownBy, page.info.takeoverPass);
  }
  fields.push_back({"FLOWN BY", flownBy, "title-flown-by", 620});

  // Drawn into a text of its own first, so that the panel behind it can
  // take the height the fields need.
  std::string innerText;
  SvgText inner(innerText);
  const double bottom = layOutFields(inner, fields, x, right, y + 62);
  // Two rows of fields end at y + 62 + 100, which makes the panel 172 high and the next section
  // start at y + 202.
  const double h = bottom - y + 10;
  svg.rect(pageMargin, y, contentWidth, h, "panel");
  svg.text(x, y + 36, "h1", "FLIGHT DEBRIEF");
  svg.text(pageWidth - pageMargin - 20, y + 36, "callsign", "KORVAN 312", "end");
  // The fields are finished markup, escaped when they were written, so they go in raw; content()
  // would escape their tags. SVG paints in document order, so they must follow the panel.
  svg.raw().append(innerText);
  return y + h + 30;
}

}  // namespace flightsim::debrief
