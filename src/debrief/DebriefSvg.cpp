/*
 * Builds the debrief picture of one flight as SVG text. svgText has the sections drawn first, into
 * a string of their own, because the page height they add up to belongs in the root element that
 * stands before them. Each section takes the y at which it starts and returns the y for the next
 * one. The head follows in a second string, with the style sheet and the page background, and the
 * drawn sections are appended behind it. writeSvg sends the same text to a stream.
 */
#include "debrief/DebriefSvg.h"

#include "debrief/NumberText.h"
#include "debrief/SvgSections.h"
#include "flight/NavDatabase.h"

namespace flightsim::debrief {
namespace {

// One palette for the whole picture: the three phases in colours that stay
// apart for most kinds of colour vision, the marks in vermilion.
constexpr std::string_view style = R"(
svg { font-family: "DejaVu Sans", Helvetica, Arial, sans-serif; }
text { fill: #1f2933; }
.page { fill: #ffffff; }
.panel { fill: #f4f6f8; stroke: #cbd2d9; stroke-width: 1; }
.h1 { font-size: 26px; font-weight: bold; letter-spacing: 1px; }
.h2 { font-size: 17px; font-weight: bold; letter-spacing: 1px; }
.rule { stroke: #9aa5b1; stroke-width: 1; }
.note { font-size: 13px; fill: #616e7c; }
.key { font-size: 13px; fill: #616e7c; letter-spacing: 0.5px; }
.value { font-size: 15px; font-weight: bold; }
.callsign { font-size: 18px; font-weight: bold; fill: #3e4c59; letter-spacing: 2px; }
.tick { font-size: 12px; fill: #52606d; }
.small { font-size: 12px; fill: #616e7c; }
.axis-label { font-size: 13px; font-weight: bold; fill: #3e4c59; }
.chart { fill: #fbfcfd; }
.chart-border, .plot-border { fill: none; stroke: #7b8794; stroke-width: 1; }
.plot { fill: #fbfcfd; }
.grid { stroke: #e4e7eb; stroke-width: 1; }
.zero { stroke: #9aa5b1; stroke-width: 1; }
.axis { stroke: #52606d; stroke-width: 1; }
.station { fill: #ffffff; stroke: #323f4b; stroke-width: 1.6; }
.station-ils { fill: #323f4b; stroke: #323f4b; stroke-width: 1.6; }
.freq { font-size: 12px; font-weight: bold; fill: #323f4b; }
.gate { stroke: #cc79a7; stroke-width: 5; stroke-linecap: round; }
.final { stroke: #cc79a7; stroke-width: 1.6; stroke-dasharray: 6 3; fill: none; }
.radial { stroke: #cc79a7; stroke-width: 1; stroke-dasharray: 2 3; fill: none; }
.runway { stroke: #1f2933; stroke-width: 4; stroke-linecap: butt; }
.runway-area { fill: #52606d; stroke: #1f2933; stroke-width: 1; }
.runway-line { stroke: #ffffff; stroke-width: 1.5; stroke-dasharray: 12 8; }
.runway-mark { fill: #ffffff; }
.start { fill: #e69f00; stroke: #1f2933; stroke-width: 1.5; }
.track-departure, .track-en-route, .track-approach, .track-join {
  fill: none; stroke-width: 2.4; stroke-linejoin: round; stroke-linecap: round; }
.track-departure { stroke: #e69f00; }
.track-en-route { stroke: #0072b2; }
.track-approach { stroke: #009e73; }
.track-join { stroke: #7b8794; stroke-width: 1.2; stroke-dasharray: 3 3; }
.band-departure { fill: #e69f00; fill-opacity: 0.10; }
.band-en-route { fill: #0072b2; fill-opacity: 0.07; }
.band-approach { fill: #009e73; fill-opacity: 0.10; }
.band-autopilot { fill: #7b8794; fill-opacity: 0.45; }
.autopilot-label { font-size: 12px; font-weight: bold; fill: #3e4c59; }
.takeover { fill: #ffffff; stroke: #6a3d9a; stroke-width: 2.5; }
.takeover-event { stroke: #6a3d9a; stroke-width: 1.5; }
.takeover-label { font-size: 12px; font-weight: bold; fill: #6a3d9a; }
.label-patch { fill: #fbfcfd; fill-opacity: 0.9; }
.band-label { font-size: 12px; font-weight: bold; fill: #52606d; letter-spacing: 1px; }
.capture { fill: #ffffff; stroke: #d55e00; stroke-width: 2.5; }
.touchdown { fill: #d55e00; stroke: #ffffff; stroke-width: 1.5; }
.track-compare { fill: none; stroke: #7b8794; stroke-width: 1.2; stroke-opacity: 0.5; }
.gate-stable { fill: #009e73; stroke: #ffffff; stroke-width: 1.5; }
.gate-unstable { fill: #cc79a7; stroke: #000000; stroke-width: 1.5; }
.rest { fill: #ffffff; stroke: #1f2933; stroke-width: 2; }
.event { stroke: #d55e00; stroke-width: 1.2; stroke-dasharray: 5 4; }
.event-label { font-size: 12px; font-weight: bold; fill: #d55e00; }
.mark-tick { stroke: #0072b2; stroke-width: 1.5; }
.mark-dot { fill: #0072b2; }
.mark-label { font-size: 12px; fill: #0072b2; }
.glide { stroke: #3e4c59; stroke-width: 1.4; stroke-dasharray: 8 4; fill: none; }
.glide-band { fill: #3e4c59; fill-opacity: 0.07; }
.limit { stroke: #d55e00; stroke-width: 1.2; stroke-dasharray: 4 4; fill: none; }
.compass { fill: #ffffff; stroke: #7b8794; stroke-width: 1; }
.north { fill: #1f2933; }
.north-label { font-size: 14px; font-weight: bold; }
.scale-dark { fill: #1f2933; }
.scale-light { fill: #ffffff; stroke: #1f2933; stroke-width: 1; }
.legend { font-size: 12px; fill: #3e4c59; }
.marked { fill: #d55e00; }
.message { font-size: 15px; fill: #616e7c; }
)";

}  // namespace

// The kind of start decides first: a demo or a practice start names the autopilot whatever
// takeoverPass holds. Only a flight from the briefing looks at the pass: 240 gives "THE FLIGHT
// REPLAYED", while 0 gives an empty view because the pilot flew it all. The views point at string
// literals, so they outlive info.
std::string_view firstPartWords(const DebriefInfo& info) {
  switch (info.start) {
    case StartKind::demo:
      return "THE AUTOPILOT (DEMO)";
    case StartKind::gate:
    case StartKind::final:
      return "THE AUTOPILOT, UNSEEN";
    case StartKind::briefing:
      break;
  }
  return info.takeoverPass > 0 ? "THE FLIGHT REPLAYED" : "";
}

std::string svgText(const FlightRecord& record, const DebriefInfo& info) {
  std::string body;
  // A starting capacity, not a limit: 1000 passes reserve 65536 + 96000 = 161536 bytes, and a
  // longer drawing still grows the string.
  body.reserve(64 * 1024 + record.passes.size() * 96);
  SvgText svg(body);
  Page page{svg, record, info, navDatabase, TrackPlacer(record)};

  double y = pageMargin;
  // The order of these calls is the order down the page. A section that is left out leaves y as it
  // was, so the next one moves up into its place.
  y = drawTitleBlock(page, y);
  y = drawRouteChart(page, y);
  y = drawProfiles(page, y);
  y = drawApproach(page, y);
  if (record.captured) y = drawTouchdown(page, y);
  // The end state is optional, so it is tested before its phase is read. The take-off roll is
  // drawn only for a run that ended while still in the departure.
  if (record.end && record.end->phase == PassPhase::departure) y = drawTakeoffRoll(page, y);
  const double height = y + pageMargin / 2;

  std::string out;
  out.reserve(body.size() + style.size() + 512);
  SvgText head(out);
  // An XML declaration must be the very first bytes of the document, so nothing may be appended to
  // out before it. The encoding it names is the one the chart labels use for their degree signs.
  out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  // The view box spans the page exactly, so the picture scales as a whole.
  std::string viewBox = "0 0 ";
  // Given 0 decimals, as the width and height attributes are, so that the view box and the picture
  // size agree.
  appendRounded(viewBox, pageWidth, 0);
  viewBox.push_back(' ');
  appendRounded(viewBox, height, 0);
  // The root element is opened through head but closed by hand at the end of the function, after
  // the body.
  head.open("svg")
      .attr("xmlns", "http://www.w3.org/2000/svg")
      .attr("version", "1.1")
      .attr("baseProfile", "full")
      .attr("width", pageWidth, 0)
      .attr("height", height, 0)
      .attr("viewBox", viewBox)
      .body();
  out.push_back('\n');
  std::string title = "KORVAN 312 debrief, seed ";
  // The seed uses the full unsigned 64 bits, which a signed conversion would show as negative in
  // the upper half.
  appendUnsigned(title, info.seed);
  head.open("title").body().content(title).end("title");
  head.open("desc")
      .body()
      .content(
          "Route, profiles and approach of one flight of the flightsim simulator, drawn from "
          "its passes.")
      .end("desc");
  // Inside CDATA the style sheet needs no escaping of characters such as < and &. The one sequence
  // it must not contain is the ]]> that ends the section.
  out.append("<style type=\"text/css\"><![CDATA[");
  out.append(style);
  out.append("]]></style>\n");
  // SVG paints in document order, so the page background has to come before the body or it would
  // cover the drawing.
  head.rect(0, 0, pageWidth, height, "page");
  out.append(body);
  out.append("</svg>\n");
  return out;
}

// The whole text is built before the first byte goes out. A failed write shows only in the state
// of the stream.
void writeSvg(std::ostream& out, const FlightRecord& record, const DebriefInfo& info) {
  const std::string text = svgText(record, info);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace flightsim::debrief
