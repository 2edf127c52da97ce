#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <stdexcept>

#include "debrief/ChartGeometry.h"
#include "debrief/CsvTable.h"
#include "debrief/DebriefParse.h"
#include "debrief/DebriefSvg.h"
#include "flight/NavDatabase.h"
#include "flight/Rhumb.h"
#include "reports/ReportTitles.h"
#include "support/DebriefFlight.h"

namespace flightsim {
namespace {

using testing::SvgElement;

constexpr int approaches[] = {0, 2, 5, 7, 8, 15};
constexpr double degPerRadian = 57.2958;

// What xmllint says of the document; empty when it accepts it.
std::string xmllintComplaints(const std::string& doc, const std::string& name) {
  if (std::system("command -v xmllint > /dev/null 2>&1") != 0)
    return "xmllint is missing (tools/install-deps.sh installs libxml2-utils)";
  const std::string path =
      ::testing::TempDir() + "debrief-" + std::to_string(::getpid()) + "-" + name + ".svg";
  std::ofstream(path, std::ios::binary) << doc;
  const std::string cmd = "xmllint --noout --nonet '" + path + "' 2>&1";
  std::string said;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[512];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) said.append(buf, n);
    if (::pclose(p) != 0 && said.empty()) said = "xmllint failed";
  }
  std::remove(path.c_str());
  return said;
}

// The chart's projection, found from four of its stations: x from the two
// farthest apart east to west, y from the two farthest apart north to south.
struct Projection {
  double a = 0, b = 0;  // x = a * (-longitude * 60) + b
  double c = 0, d = 0;  // y = -c * meridionalParts(latitude) + d

  double x(double lon) const { return a * (-lon * 60) + b; }
  double y(double lat) const { return -c * meridionalParts(static_cast<float>(lat)) + d; }
  // Back from the picture to the earth, in degrees.
  std::pair<double, double> latLong(double px, double py) const {
    const double lon = -((px - b) / a) / 60;
    const double parts = (d - py) / c;
    double lo = 0, hi = 89.98;
    for (int i = 0; i < 80; ++i) {
      const double mid = (lo + hi) / 2;
      (meridionalParts(static_cast<float>(mid)) < parts ? lo : hi) = mid;
    }
    return {(lo + hi) / 2, lon};
  }
  Position at(double px, double py) const {
    const auto [lat, lon] = latLong(px, py);
    return {static_cast<float>(lat), static_cast<float>(lon)};
  }
};

// Distance (nm) and course from one point to a near one, on the sphere of
// 60 nm to the degree of latitude, in double precision: over a few miles a
// flat chart is exact enough, and a single-precision sailing is not (at a
// tenth of a mile its rounding alone reaches several per cent).
struct NearLeg {
  double miles = 0;
  double course = 0;
};
NearLeg nearLeg(std::pair<double, double> from, std::pair<double, double> to) {
  const double north = (to.first - from.first) * 60;
  const double meanLat = (to.first + from.first) / 2 / degPerRadian;
  const double east = (from.second - to.second) * 60 * std::cos(meanLat);
  double course = std::atan2(east, north) * degPerRadian;
  if (course < 0) course += 360;
  return {std::hypot(north, east), course};
}

Projection fitProjection(const std::vector<SvgElement>& els, const std::string& prefix,
                         const Tables& t) {
  const auto at = [&](int i) {
    const SvgElement* e = testing::byId(els, prefix + "station-" + std::to_string(i));
    EXPECT_NE(e, nullptr) << prefix << "station-" << i;
    return e ? std::make_pair(e->num("cx"), e->num("cy")) : std::make_pair(0.0, 0.0);
  };
  const NavStation& east = t.navStations[3];
  const NavStation& west = t.navStations[12];
  const NavStation& north = t.navStations[5];
  const NavStation& south = t.navStations[6];
  Projection p;
  const double xe = -east.navLong * 60.0, xw = -west.navLong * 60.0;
  p.a = (at(3).first - at(12).first) / (xe - xw);
  p.b = at(3).first - p.a * xe;
  const double yn = meridionalParts(north.navLat), ys = meridionalParts(south.navLat);
  p.c = (at(6).second - at(5).second) / (yn - ys);
  p.d = at(5).second + p.c * yn;
  return p;
}

const SvgElement& element(const std::vector<SvgElement>& els, const std::string& id) {
  const SvgElement* e = testing::byId(els, id);
  if (!e) {
    ADD_FAILURE() << "no element " << id;
    static const SvgElement none;
    return none;
  }
  return *e;
}

std::pair<double, double> centre(const SvgElement& e) {
  return {e.num("cx"), e.num("cy")};
}

double angleDiff(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// The report's position lines as the player reads them on the final screen.
std::vector<std::string> reportPositionLines(const ScreenModel& screen) {
  std::vector<std::string> out;
  for (int r = 0; r < ScreenModel::rows; ++r) {
    std::string t = screen.text(r);
    if (t.find("OF RUNWAY") == std::string::npos && t.find("CENTER-LINE") == std::string::npos)
      continue;
    // Not the rest position, nor the runway's size.
    if (t.find("FROM THE RUNWAY") != std::string::npos || t.find("SIZE") != std::string::npos)
      continue;
    const std::size_t first = t.find_first_not_of(' ');
    out.push_back(t.substr(first));
  }
  return out;
}

// The title of the report's position block on its final screen, without
// its dashes ("LANDING POSITION", "LOCATION OF CRASH"): the dashed heading
// right above the touchdown's lines; empty when the report has none.
std::string reportPositionTitle(const ScreenModel& screen) {
  std::string heading;
  for (int row = 0; row < ScreenModel::rows; ++row) {
    const std::string line = screen.text(row);
    const std::size_t a = line.find("---- ");
    const std::size_t b = line.rfind(" ----");
    if (a != std::string::npos && b != std::string::npos && b > a)
      heading = line.substr(a + 5, b - a - 5);
    if (line.find(" OF RUNWAY") != std::string::npos && line.find("SIZE") == std::string::npos)
      return heading;
  }
  return "";
}

// The texts of the title block (ids "title-..."), each as the box a bold
// capital of its size would fill at every character, lie inside the page's
// panel and apart from each other.
void expectTitleTextsApart(const std::vector<SvgElement>& els) {
  struct TextBox {
    std::string id;
    double x0, x1, y0, y1;
  };
  std::vector<TextBox> boxes;
  for (const SvgElement& e : els) {
    if (e.tag != "text" || !e.has("id") || e.attrs.at("id").rfind("title-", 0) != 0) continue;
    const double size = e.attrs.at("class").find("value") != std::string::npos ? 15 : 13;
    std::size_t chars = 0;
    for (const char c : e.text)
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
    const double w = static_cast<double>(chars) * size * 0.75;
    boxes.push_back({e.attrs.at("id"), e.num("x"), e.num("x") + w, e.num("y") - size, e.num("y")});
  }
  EXPECT_GE(boxes.size(), 14u);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_LE(boxes[i].x1, 1160) << boxes[i].id;
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const TextBox& a = boxes[i];
      const TextBox& b = boxes[j];
      const bool apart = a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
      EXPECT_TRUE(apart) << a.id << " overlaps " << b.id;
    }
  }
}

struct Drawn {
  testing::DebriefFlight flight;
  std::string svg;
  std::vector<std::vector<std::string>> csv;
  std::vector<SvgElement> els;
};

Drawn drawLanding(int station, std::uint64_t seed) {
  Drawn d;
  d.flight = testing::flyForDebrief(station, seed);
  d.svg = debrief::svgText(d.flight.record, {seed, "2024-06-01 10:00", "YOU MADE IT"});
  d.csv = testing::csvRows(debrief::csvText(d.flight.record));
  d.els = testing::scanSvg(d.svg);
  return d;
}

// The rows of the CSV (the end row too) in the given phase.
std::vector<const std::vector<std::string>*> rowsOf(const Drawn& d, const char* phase,
                                                    bool withEnd) {
  std::vector<const std::vector<std::string>*> out;
  for (std::size_t i = 1; i < d.csv.size(); ++i) {
    if (d.csv[i].size() < 2) continue;
    if (d.csv[i][1] == phase) out.push_back(&d.csv[i]);
  }
  if (withEnd) {
    const debrief::PassSample& end = *d.flight.record.end;
    if (debrief::phaseWord(end.phase) == phase) out.push_back(&d.csv.back());
  }
  return out;
}

float cell(const std::vector<std::string>& row, int column) {
  return testing::cellFloat(row[static_cast<std::size_t>(column)]).value_or(NAN);
}
// A column of the CSV by its name.
int csvColumn(std::string_view name) {
  const auto header = testing::csvRows(debrief::csvHeader()).at(0);
  for (std::size_t i = 0; i < header.size(); ++i)
    if (header[i] == name) return static_cast<int>(i);
  throw std::out_of_range(std::string("no CSV column ") + std::string(name));
}
const int cLat = csvColumn("latitude_n"), cLong = csvColumn("longitude_w"),
          cAltitude = csvColumn("altitude_ft"), cAirspeed = csvColumn("airspeed_kt"),
          cVertSpeed = csvColumn("vertical_speed_fpm"), cRoll = csvColumn("takeoff_roll_ft"),
          cRollRight = csvColumn("takeoff_right_ft"), cShort = csvColumn("short_of_threshold_ft"),
          cRight = csvColumn("right_of_centre_line_ft");

TEST(DebriefSvg, XmllintAcceptsThePictureOfEachLanding) {
  for (const int station : approaches) {
    const Drawn d = drawLanding(station, 3);
    ASSERT_EQ(d.flight.record.ending, Ending::outcome(0)) << "station " << station;
    EXPECT_EQ(xmllintComplaints(d.svg, std::to_string(station)), "") << "station " << station;
    // No number of the picture is a negative zero.
    const std::regex negativeZero("[\"' ,(>]-0(\\.0*)?[\"' ,)<]");
    EXPECT_FALSE(std::regex_search(d.svg, negativeZero)) << "station " << station;
  }
}

// Nothing in the picture runs, loads or is fetched: no script, no images, no
// fonts, links or style sheets from outside; references only inside it.
TEST(DebriefSvg, SelfContained) {
  const Drawn d = drawLanding(8, 4);
  for (const char* banned : {"<script", "<image", "<foreignObject", "href", "@import", "@font-face",
                             "<a ", "onload", "onclick", "javascript"})
    EXPECT_EQ(d.svg.find(banned), std::string::npos) << banned;
  std::size_t at = 0;
  int urls = 0;
  while ((at = d.svg.find("url(", at)) != std::string::npos) {
    EXPECT_EQ(d.svg[at + 4], '#') << d.svg.substr(at, 30);
    at += 4;
    ++urls;
  }
  EXPECT_GT(urls, 0);
  // Each id names one element.
  std::set<std::string> ids;
  for (const SvgElement& e : d.els) {
    if (e.has("id")) {
      EXPECT_TRUE(ids.insert(e.attrs.at("id")).second) << e.attrs.at("id");
    }
  }
  EXPECT_GT(ids.size(), 40u);
  // The only address is the SVG namespace itself.
  std::size_t http = d.svg.find("http");
  EXPECT_EQ(d.svg.substr(http, 26), "http://www.w3.org/2000/svg");
  EXPECT_EQ(d.svg.find("http", http + 1), std::string::npos);
}

// Text stays readable at the picture's own size: no font under 12 pixels, on
// a page about as wide as a screen.
TEST(DebriefSvg, TextIsReadableAtThePicturesSize) {
  const Drawn d = drawLanding(15, 4);
  const SvgElement& svg = d.els.front();
  ASSERT_EQ(svg.tag, "svg");
  EXPECT_EQ(svg.attrs.at("version"), "1.1");
  EXPECT_GE(svg.num("width"), 1000);
  EXPECT_LE(svg.num("width"), 1600);
  const std::regex size("font-size:\\s*([0-9.]+)px");
  int sizes = 0;
  for (auto it = std::sregex_iterator(d.svg.begin(), d.svg.end(), size);
       it != std::sregex_iterator(); ++it) {
    EXPECT_GE(std::stod((*it)[1]), 12) << (*it)[0];
    ++sizes;
  }
  EXPECT_GT(sizes, 5);
  for (const SvgElement& e : d.els) EXPECT_FALSE(e.has("font-size")) << e.tag;
  // Every text element is in the palette of the style sheet.
  for (const SvgElement& e : d.els) {
    if (e.tag == "text") {
      EXPECT_TRUE(e.has("class")) << e.text;
    }
  }
}

// Every mark of the flight stands on the profiles with its pass, the pass a
// replay goes to with --from; those of the flight phase on the route chart
// too.
TEST(DebriefSvg, EveryMarkIsLabelledWithItsPass) {
  const Drawn d = drawLanding(15, 4);
  const auto& marks = d.flight.record.marks;
  ASSERT_GE(marks.size(), 11u);
  EXPECT_EQ(marks.front().mark, debrief::FlightMark::brakesReleased);
  EXPECT_EQ(marks.back().mark, debrief::FlightMark::stopped);
  EXPECT_EQ(marks.back().pass, d.flight.record.end->pass);
  int ticks = 0;
  int dots = 0;
  std::vector<std::string> labels;
  for (const SvgElement& e : d.els) {
    if (e.attrs.count("class") == 0) continue;
    const std::string& cls = e.attrs.at("class");
    if (cls == "mark-tick") ++ticks;
    if (cls == "mark-dot") ++dots;
    if (cls == "mark-label") labels.push_back(e.text);
  }
  int flightMarks = 0;
  for (const auto& m : marks) {
    const std::string label = std::string(debrief::markName(m.mark)) + " " + std::to_string(m.pass);
    EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;
    if (m.mark > debrief::FlightMark::climbOutDone) {
      ++flightMarks;
      EXPECT_NE(std::find(labels.begin(), labels.end(), std::to_string(m.pass)), labels.end())
          << "route chart: " << label;
    }
  }
  // A tick on each of the profiles.
  EXPECT_EQ(ticks % static_cast<int>(marks.size()), 0);
  EXPECT_GE(ticks, 2 * static_cast<int>(marks.size()));
  // A dot on each chart of the route (the whole and its close-ups).
  ASSERT_GT(flightMarks, 0);
  EXPECT_EQ(dots % flightMarks, 0);
  EXPECT_GE(dots, flightMarks);
}

// The stations, the gates with their final courses and the runways stand on
// the chart where the navigation database puts them, through one Mercator
// projection with the same scale both ways.
TEST(DebriefSvg, StationsGatesAndRunwaysAreWhereTheDatabasePutsThem) {
  Tables t;
  fillNavStations(t);
  for (const int station : approaches) {
    const Drawn d = drawLanding(station, 7 + static_cast<std::uint64_t>(station));
    SCOPED_TRACE("station " + std::to_string(station));
    for (const std::string prefix : {"route-", "map-", "area-"}) {
      SCOPED_TRACE("chart " + prefix);
      const Projection p = fitProjection(d.els, prefix, t);
      EXPECT_NEAR(p.a / p.c, 1, 1e-4) << "not conformal";
      for (int i = 0; i < 16; ++i) {
        const NavStation& st = t.navStations[i];
        const auto [x, y] = centre(element(d.els, prefix + "station-" + std::to_string(i)));
        EXPECT_NEAR(x, p.x(st.navLong), 0.02) << "station " << i;
        EXPECT_NEAR(y, p.y(st.navLat), 0.02) << "station " << i;
        const bool approach = st.navCourseA != 0 || st.navCourseB != 0;
        const bool drawnHere = prefix != "area-" || i == station;
        const SvgElement* gate = testing::byId(d.els, prefix + "gate-" + std::to_string(i));
        EXPECT_EQ(gate != nullptr, approach && drawnHere) << "gate " << i;
        if (!gate || !approach) continue;
        // 10 and 12 miles out on the gate radial, run by the game's rhumb
        // line from the station.
        const Position in = rhumbStep(st.navLat, st.navLong, st.navCourseA, 10);
        const Position out = rhumbStep(st.navLat, st.navLong, st.navCourseA, 12);
        EXPECT_NEAR(gate->num("x1"), p.x(in.lon), 0.02);
        EXPECT_NEAR(gate->num("y1"), p.y(in.lat), 0.02);
        EXPECT_NEAR(gate->num("x2"), p.x(out.lon), 0.02);
        EXPECT_NEAR(gate->num("y2"), p.y(out.lat), 0.02);
        // And by the receiver's own sailing back from the chart (the two
        // sailings of the game differ by a few parts in a thousand).
        const Position inner = p.at(gate->num("x1"), gate->num("y1"));
        const Position outer = p.at(gate->num("x2"), gate->num("y2"));
        const CourseDistance ci = courseAndDistance(st.navLat, st.navLong, inner.lat, inner.lon);
        const CourseDistance co = courseAndDistance(st.navLat, st.navLong, outer.lat, outer.lon);
        EXPECT_NEAR(ci.distance, 10, 0.05);
        EXPECT_NEAR(co.distance, 12, 0.06);
        EXPECT_NEAR(angleDiff(ci.course, st.navCourseA), 0, 0.3);
        EXPECT_NEAR(angleDiff(co.course, st.navCourseA), 0, 0.3);
        // The final course of an approach not flown runs from the middle of
        // the gate, as far as the approach runs to the glide-path origin.
        // The one flown is the centre line of the runway the game laid down:
        // the approach starts on it at the capture, 36,481 feet before the
        // glide-path origin, and it ends at the threshold, 750 feet before
        // the origin.
        const SvgElement& fin = element(d.els, prefix + "final-" + std::to_string(i));
        const bool flown = i == station;
        const Position mid = flown
                                 ? Position{d.flight.record.captureLat, d.flight.record.captureLong}
                                 : rhumbStep(st.navLat, st.navLong, st.navCourseA, 11);
        const float miles = (flown ? 36481 - 750 : 36481) / 6084.0f;
        const Position end = rhumbStep(mid.lat, mid.lon, st.navCourseB, miles);
        EXPECT_NEAR(fin.num("x1"), p.x(mid.lon), 0.02);
        EXPECT_NEAR(fin.num("y1"), p.y(mid.lat), 0.02);
        EXPECT_NEAR(fin.num("x2"), p.x(end.lon), 0.02);
        EXPECT_NEAR(fin.num("y2"), p.y(end.lat), 0.02);
        const Position f0 = p.at(fin.num("x1"), fin.num("y1"));
        const Position f1 = p.at(fin.num("x2"), fin.num("y2"));
        const CourseDistance cf = courseAndDistance(f0.lat, f0.lon, f1.lat, f1.lon);
        EXPECT_NEAR(angleDiff(cf.course, st.navCourseB), 0, 0.3);
        // Each end stands within 0.02 pixels of its place: on the whole map,
        // where a pixel is about a mile, that alone is some hundredths of a
        // mile.
        const double milesPerPixel =
            miles / std::hypot(fin.num("x2") - fin.num("x1"), fin.num("y2") - fin.num("y1"));
        EXPECT_NEAR(cf.distance, miles, 0.03 + 2 * 0.02 * milesPerPixel);
        if (flown) {
          // The line meets the runway at its threshold, and the runway runs
          // on along the same course for its 10,500 feet.
          const SvgElement& rwy = element(d.els, prefix + "approach-runway");
          EXPECT_NEAR(rwy.num("x1"), fin.num("x2"), 0.05);
          EXPECT_NEAR(rwy.num("y1"), fin.num("y2"), 0.05);
          const NearLeg cr = nearLeg(p.latLong(rwy.num("x1"), rwy.num("y1")),
                                     p.latLong(rwy.num("x2"), rwy.num("y2")));
          EXPECT_NEAR(angleDiff(cr.course, st.navCourseB), 0, 1.0);
          EXPECT_NEAR(cr.miles, 10500 / 6084.0, 0.01);
          // The touchdown stands on the line's extension, as far to its
          // side as the report says (a pixel or so of the chart's scale).
          const auto [tx, ty] = centre(element(d.els, prefix + "touchdown"));
          const NearLeg ct = nearLeg({mid.lat, mid.lon}, p.latLong(tx, ty));
          const double sideFeet =
              std::sin((ct.course - st.navCourseB) / degPerRadian) * ct.miles * 6084;
          const double feetPerPixel = 6084 * std::cos(mid.lat / degPerRadian) / p.a;
          EXPECT_NEAR(sideFeet, d.flight.record.touchdownCross, 30 + feetPerPixel)
              << "touchdown " << d.flight.record.touchdownCross << " ft right";
        }
      }
      // The departure runway ends at the start of the flight phase, on 075.
      const auto [sx, sy] = centre(element(d.els, prefix + "start"));
      EXPECT_NEAR(sx, p.x(75.25f), 0.02);
      EXPECT_NEAR(sy, p.y(39.8667f), 0.02);
      const SvgElement& rwy = element(d.els, prefix + "departure-runway");
      EXPECT_NEAR(rwy.num("x2"), sx, 0.02);
      EXPECT_NEAR(rwy.num("y2"), sy, 0.02);
      const Position rollStart = rhumbStep(39.8667f, 75.25f, 255, 10500 / 6084.0f);
      EXPECT_NEAR(rwy.num("x1"), p.x(rollStart.lon), 0.02);
      EXPECT_NEAR(rwy.num("y1"), p.y(rollStart.lat), 0.02);
      const Position r0 = p.at(rwy.num("x1"), rwy.num("y1"));
      const Position r1 = p.at(rwy.num("x2"), rwy.num("y2"));
      const CourseDistance cr = courseAndDistance(r0.lat, r0.lon, r1.lat, r1.lon);
      EXPECT_NEAR(cr.distance, 10500 / 6084.0, 0.025);
      if (prefix == "area-") {
        EXPECT_NEAR(angleDiff(cr.course, 75), 0, 0.5);
      }
    }
  }
}

// The track's points are the flight's places at its passes, as the CSV
// gives them: en route the position itself; the approach in the runway
// frame laid down from the capture point along the final course; the
// departure in its runway's frame.
TEST(DebriefSvg, TheTrackIsWhereTheFlightWasAtItsPasses) {
  Tables t;
  fillNavStations(t);
  for (const int station : approaches) {
    const Drawn d = drawLanding(station, 12 + static_cast<std::uint64_t>(station));
    SCOPED_TRACE("station " + std::to_string(station));
    const debrief::FlightRecord& rec = d.flight.record;
    ASSERT_TRUE(rec.captured);

    const Projection route = fitProjection(d.els, "route-", t);
    const auto enRoute = rowsOf(d, "en route", true);
    const auto enPts = testing::pointsOf(element(d.els, "route-track-en-route"));
    ASSERT_EQ(enPts.size(), enRoute.size());
    for (std::size_t i = 0; i < enPts.size(); ++i) {
      EXPECT_NEAR(enPts[i].first, route.x(cell(*enRoute[i], cLong)), 0.02) << i;
      EXPECT_NEAR(enPts[i].second, route.y(cell(*enRoute[i], cLat)), 0.02) << i;
    }

    const auto departure = rowsOf(d, "departure", true);
    const auto depPts = testing::pointsOf(element(d.els, "route-track-departure"));
    ASSERT_EQ(depPts.size(), departure.size());
    const SvgElement& rwy = element(d.els, "route-departure-runway");
    const auto rollStart = route.latLong(rwy.num("x1"), rwy.num("y1"));
    for (std::size_t i = 0; i < depPts.size(); i += 7) {
      const auto at = route.latLong(depPts[i].first, depPts[i].second);
      const double feet = std::hypot(cell(*departure[i], cRoll), cell(*departure[i], cRollRight));
      EXPECT_NEAR(nearLeg(rollStart, at).miles, feet / 6084, 0.01) << i;
    }

    // The approach, on the zoomed chart of the approach area.
    const Projection area = fitProjection(d.els, "area-", t);
    const auto [cx, cy] = centre(element(d.els, "area-capture"));
    EXPECT_NEAR(cx, area.x(rec.captureLong), 0.02);
    EXPECT_NEAR(cy, area.y(rec.captureLat), 0.02);
    const auto capture = area.latLong(cx, cy);
    const auto approach = rowsOf(d, "approach", true);
    const auto appPts = testing::pointsOf(element(d.els, "area-track-approach"));
    ASSERT_EQ(appPts.size(), approach.size());
    ASSERT_GT(appPts.size(), 20u);
    EXPECT_NEAR(appPts[0].first, cx, 0.05);
    EXPECT_NEAR(appPts[0].second, cy, 0.05);
    for (std::size_t i = 0; i < appPts.size(); ++i) {
      // Feet flown along the final course from the approach's start, 36,481
      // feet before the glide-path origin, which lies 750 feet past the
      // threshold.
      const double forward = 36481 - (cell(*approach[i], cShort) + 750.0);
      const double right = cell(*approach[i], cRight);
      const double miles = std::hypot(forward, right) / 6084;
      const NearLeg leg = nearLeg(capture, area.latLong(appPts[i].first, appPts[i].second));
      EXPECT_NEAR(leg.miles, miles, 0.005 + miles * 0.005) << i;
      if (miles > 0.3) {
        const double course = rec.finalCourse + std::atan2(right, forward) * degPerRadian;
        EXPECT_NEAR(angleDiff(leg.course, course), 0, 0.3) << i;
      }
    }
    // The same points on the route chart.
    const auto routeApp = testing::pointsOf(element(d.els, "route-track-approach"));
    ASSERT_EQ(routeApp.size(), appPts.size());
    // Both are written to a hundredth of a pixel, and the area chart's
    // rounding grows by the ratio of the scales; single-precision latitudes
    // and meridional parts add a few feet.
    const double pixelsPer15Feet = route.c / std::cos(rec.captureLat / degPerRadian) * 15 / 6084;
    const double tolerance = 0.02 + 0.006 * std::max(1.0, route.a / area.a) + pixelsPer15Feet;
    for (std::size_t i = 0; i < routeApp.size(); ++i) {
      const auto [lat, lon] = area.latLong(appPts[i].first, appPts[i].second);
      EXPECT_NEAR(routeApp[i].first, route.x(lon), tolerance);
      EXPECT_NEAR(routeApp[i].second, route.y(lat), tolerance);
    }
  }
}

// The rectangle a chart's clip path keeps.
struct ClipBox {
  double x0, y0, x1, y1;
  bool holds(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};
ClipBox clipBox(const std::vector<SvgElement>& els, const std::string& clipId) {
  for (std::size_t i = 0; i + 1 < els.size(); ++i) {
    if (els[i].tag == "clipPath" && els[i].has("id") && els[i].attrs.at("id") == clipId) {
      const SvgElement& r = els[i + 1];
      return {r.num("x"), r.num("y"), r.num("x") + r.num("width"), r.num("y") + r.num("height")};
    }
  }
  ADD_FAILURE() << "no clip path " << clipId;
  return {};
}

// The route chart is framed on the area flown: the whole track, the start
// and the station of the approach are inside it, and the track fills a good
// part of it; the whole map of the stations follows as a chart of its own.
TEST(DebriefSvg, TheRouteChartIsFramedOnTheAreaFlown) {
  Tables t;
  fillNavStations(t);
  for (const int station : {-1, 0, 8, 15}) {
    SCOPED_TRACE("station " + std::to_string(station));
    const Drawn d = station < 0 ? [] {
      // The default flight, to 112.8 (the nearest approach).
      Drawn dd;
      dd.flight = testing::flyForDebrief(testing::DebriefPlan{}, 21);
      dd.svg = debrief::svgText(dd.flight.record, {21, "", "YOU MADE IT"});
      dd.els = testing::scanSvg(dd.svg);
      return dd;
    }()
                                : drawLanding(station, 21);
    ASSERT_TRUE(d.flight.record.captured);
    const ClipBox route = clipBox(d.els, "clip-route");
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    const auto take = [&](double x, double y) {
      EXPECT_TRUE(route.holds(x, y)) << x << "," << y;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    };
    for (const char* phase : {"departure", "en-route", "approach"})
      for (const auto& [x, y] :
           testing::pointsOf(element(d.els, std::string("route-track-") + phase)))
        take(x, y);
    const auto [sx, sy] = centre(element(d.els, "route-start"));
    take(sx, sy);
    const int flown = [&] {
      for (int i = 0; i < 16; ++i)
        if (t.navStations[i].navFreq == d.flight.record.approachFreq) return i;
      return -1;
    }();
    ASSERT_GE(flown, 0);
    const auto [fx, fy] = centre(element(d.els, "route-station-" + std::to_string(flown)));
    EXPECT_TRUE(route.holds(fx, fy));
    const double fill =
        std::max((x1 - x0) / (route.x1 - route.x0), (y1 - y0) / (route.y1 - route.y0));
    EXPECT_GT(fill, 0.4) << "the flight fills " << fill << " of the chart";

    // The whole map holds every station.
    const ClipBox map = clipBox(d.els, "clip-map");
    for (int i = 0; i < 16; ++i) {
      const auto [mx, my] = centre(element(d.els, "map-station-" + std::to_string(i)));
      EXPECT_TRUE(map.holds(mx, my)) << "station " << i;
    }
    EXPECT_GE(map.y0, route.y1);
  }
}

// Who flew: the part before the take-over is marked along the foot of each
// profile, the take-over stands at its pass on the profiles and the charts,
// and the title block names both.
TEST(DebriefSvg, WhoFlewIsMarkedAtTheTakeOver) {
  const testing::DebriefFlight f = testing::flyForDebrief(8, 4);
  const debrief::FlightRecord& rec = f.record;
  // A pass in the middle of the en-route part.
  std::vector<std::size_t> enRoute;
  for (std::size_t i = 0; i < rec.passes.size(); ++i)
    if (rec.passes[i].phase == debrief::PassPhase::enRoute) enRoute.push_back(i);
  ASSERT_GT(enRoute.size(), 10u);
  const std::size_t k = enRoute.size() / 2;
  const auto pass = static_cast<std::uint64_t>(rec.passes[enRoute[k]].pass);

  struct Case {
    debrief::StartKind start;
    std::uint64_t takeover;
    std::string flownBy;
  };
  const std::string p = std::to_string(pass);
  const std::string before = std::to_string(pass - 1);
  const Case cases[] = {
      {debrief::StartKind::gate, pass,
       "THE AUTOPILOT, UNSEEN TO PASS " + before + ", THE PILOT FROM PASS " + p},
      {debrief::StartKind::demo, pass,
       "THE AUTOPILOT (DEMO) TO PASS " + before + ", THE PILOT FROM PASS " + p},
      {debrief::StartKind::demo, 0, "THE AUTOPILOT (DEMO)"},
      {debrief::StartKind::briefing, pass,
       "THE FLIGHT REPLAYED TO PASS " + before + ", THE PILOT FROM PASS " + p},
      {debrief::StartKind::briefing, 0, "THE PILOT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flownBy);
    debrief::DebriefInfo info{4, "", "YOU MADE IT"};
    info.start = c.start;
    info.takeoverPass = c.takeover;
    const std::string svg = debrief::svgText(rec, info);
    EXPECT_EQ(xmllintComplaints(svg, "who"), "");
    const auto els = testing::scanSvg(svg);
    EXPECT_EQ(element(els, "title-flown-by").text, c.flownBy);
    expectTitleTextsApart(els);
    const bool pilotOnly = c.start == debrief::StartKind::briefing && c.takeover == 0;
    EXPECT_EQ(testing::byId(els, "profile-altitude-autopilot") == nullptr, pilotOnly);
    EXPECT_EQ(testing::byId(els, "route-takeover") != nullptr, c.takeover != 0);
    if (pilotOnly) continue;
    // The strip starts at the first pass of the departure and ends at the
    // take-over, or at the end of the run when nobody took over.
    const auto dep = testing::pointsOf(element(els, "profile-altitude-departure"));
    const auto en = testing::pointsOf(element(els, "profile-altitude-en-route"));
    const auto app = testing::pointsOf(element(els, "profile-altitude-approach"));
    const SvgElement& strip = element(els, "profile-altitude-autopilot");
    EXPECT_NEAR(strip.num("x"), dep.front().first, 0.02);
    const double stripEnd = strip.num("x") + strip.num("width");
    if (c.takeover == 0) {
      EXPECT_NEAR(stripEnd, app.back().first, 0.02);
      continue;
    }
    EXPECT_NEAR(stripEnd, en[k].first, 0.02);
    const SvgElement& line = element(els, "profile-vertical-speed-takeover");
    EXPECT_NEAR(line.num("x1"), en[k].first, 0.02);
    // On the charts, at the track's point of that pass.
    for (const std::string prefix : {"route-", "map-"}) {
      const auto track = testing::pointsOf(element(els, prefix + "track-en-route"));
      const auto [tx, ty] = centre(element(els, prefix + "takeover"));
      EXPECT_NEAR(tx, track[k].first, 0.02) << prefix;
      EXPECT_NEAR(ty, track[k].second, 0.02) << prefix;
    }
  }
}

// The offset axes carry their signs, right of the centre line positive and
// down the page: the labelled ticks put the touchdown where the report says,
// feet right or left of the centre line.
TEST(DebriefSvg, OffsetAxesAreSignedRightPositiveDown) {
  for (const int station : {0, 7}) {
    const Drawn d = drawLanding(station, 31 + static_cast<std::uint64_t>(station));
    SCOPED_TRACE("station " + std::to_string(station));
    const auto lines = reportPositionLines(d.flight.finalScreen);
    ASSERT_EQ(lines.size(), 2u);
    const int crossFeet = std::stoi(lines[1]);
    const bool left = lines[1].find("LEFT") != std::string::npos;
    for (const std::string prefix : {"offset-", "landing-"}) {
      SCOPED_TRACE(prefix);
      std::vector<std::pair<double, double>> ticks;  // value, y
      for (int i = 0;; ++i) {
        const SvgElement* t = testing::byId(d.els, prefix + "tick-" + std::to_string(i));
        if (!t) break;
        const std::string& text = t->text;
        ASSERT_FALSE(text.empty());
        if (text != "0") {
          EXPECT_TRUE(text[0] == '+' || text[0] == '-') << "no sign: " << text;
        }
        ticks.emplace_back(std::stod(text[0] == '+' ? text.substr(1) : text), t->num("y"));
      }
      ASSERT_GE(ticks.size(), 3u);
      // One straight scale, the larger values lower on the page.
      const double v0 = ticks.front().first, y0 = ticks.front().second;
      const double v1 = ticks.back().first, y1 = ticks.back().second;
      const double k = (y1 - y0) / (v1 - v0);
      EXPECT_GT(k, 0) << "right is not down";
      for (const auto& [v, y] : ticks) EXPECT_NEAR(y, y0 + k * (v - v0), 0.02);
      // The label's baseline sits 4 pixels under its grid line.
      const auto at = [&](double feet) { return y0 - 4 + k * (feet - v0); };
      const SvgElement* mark =
          testing::byId(d.els, prefix == "offset-" ? "approach-offset" : "touchdown");
      ASSERT_NE(mark, nullptr);
      if (prefix == "landing-") {
        // The report's whole feet are the largest whole number not above the
        // signed offset, written without its sign.
        const double cy = mark->num("cy");
        const double lo = left ? -crossFeet : crossFeet;
        const double hi = lo + 1;
        EXPECT_GE(cy, std::min(at(lo), at(hi)) - 0.02) << lines[1];
        EXPECT_LE(cy, std::max(at(lo), at(hi)) + 0.02) << lines[1];
      } else {
        // The offset track's last point in the air lies on the same scale
        // as the CSV's feet right of the centre line.
        const auto approach = rowsOf(d, "approach", true);
        const auto pts = testing::pointsOf(*mark);
        ASSERT_EQ(pts.size(), approach.size());
        for (std::size_t i = 0; i < pts.size(); i += 5)
          EXPECT_NEAR(pts[i].second, at(cell(*approach[i], cRight)), 0.05) << i;
      }
    }
  }
}

// No grid line runs through a label of the profiles: each line that crosses
// one is drawn before the label's patch, which covers it.
TEST(DebriefSvg, GridLinesStayUnderTheProfileLabels) {
  const Drawn d = drawLanding(5, 6);
  int labels = 0;
  for (std::size_t i = 0; i < d.els.size(); ++i) {
    const SvgElement& e = d.els[i];
    if (e.tag != "text" || !e.has("class")) continue;
    const std::string& cls = e.attrs.at("class");
    if (cls != "band-label" && cls != "event-label") continue;
    ++labels;
    SCOPED_TRACE(e.text);
    ASSERT_GT(i, 0u);
    const SvgElement& patch = d.els[i - 1];
    ASSERT_EQ(patch.tag, "rect");
    // The label's box: 12-pixel capitals, three quarters of an em each.
    const double w = static_cast<double>(e.text.size()) * 12 * 0.75;
    const std::string anchor = e.has("text-anchor") ? e.attrs.at("text-anchor") : "start";
    const double x0 = anchor == "end"      ? e.num("x") - w
                      : anchor == "middle" ? e.num("x") - w / 2
                                           : e.num("x");
    const double bx0 = x0, bx1 = x0 + w, by0 = e.num("y") - 10, by1 = e.num("y");
    EXPECT_LE(patch.num("x"), bx0);
    EXPECT_GE(patch.num("x") + patch.num("width"), bx1);
    EXPECT_LE(patch.num("y"), by0);
    EXPECT_GE(patch.num("y") + patch.num("height"), by1);
    for (std::size_t j = i + 1; j < d.els.size(); ++j) {
      const SvgElement& l = d.els[j];
      if (l.tag != "line" || !l.has("class")) continue;
      const std::string& lc = l.attrs.at("class");
      if (lc != "grid" && lc != "zero") continue;
      const bool crosses =
          std::max(l.num("x1"), l.num("x2")) >= bx0 && std::min(l.num("x1"), l.num("x2")) <= bx1 &&
          std::max(l.num("y1"), l.num("y2")) >= by0 && std::min(l.num("y1"), l.num("y2")) <= by1;
      EXPECT_FALSE(crosses) << "grid line " << j << " over the label";
    }
  }
  EXPECT_GE(labels, 4);
}

// A straight scale read off an axis's labelled ticks: value to pixels.
struct AxisScale {
  double v0 = 0, p0 = 0, k = 0;
  double operator()(double v) const { return p0 + k * (v - v0); }
};
AxisScale axisFromLabels(const std::vector<SvgElement>& els, const std::string& prefix,
                         const char* coordinate, double baseline) {
  std::vector<std::pair<double, double>> ticks;
  for (int i = 0;; ++i) {
    const SvgElement* t = testing::byId(els, prefix + std::to_string(i));
    if (!t) break;
    const std::string v = t->text[0] == '+' ? t->text.substr(1) : t->text;
    std::string digits;
    for (const char c : v)
      if (c != ',') digits.push_back(c);
    ticks.emplace_back(std::stod(digits), t->num(coordinate) - baseline);
  }
  EXPECT_GE(ticks.size(), 3u) << prefix;
  if (ticks.size() < 2) return {};
  AxisScale a{
      ticks.front().first, ticks.front().second,
      (ticks.back().second - ticks.front().second) / (ticks.back().first - ticks.front().first)};
  for (const auto& [v, p] : ticks) EXPECT_NEAR(p, a(v), 0.02) << prefix << " tick " << v;
  return a;
}

// The height plot against numbers worked out here: miles to the threshold
// of the runway frame's feet (1.69 feet a second per knot, so 6,084 feet to
// the mile), far on the left; the glide path from its origin 750 feet past
// the threshold at 2.82471 degrees, and the band of the needle's full scale
// 0.75 degrees either side; the flown heights on the same scale.
TEST(DebriefSvg, TheHeightPlotAgainstTheRunwayAndTheGlidePath) {
  const double feetPerMile = 1.69 * 3600;
  const double pi = 3.14159265358979;
  const double glide = 2.82471, fullScale = 0.75;
  for (const int station : {2, 15}) {
    const Drawn d = drawLanding(station, 5);
    SCOPED_TRACE("station " + std::to_string(station));
    const AxisScale x = axisFromLabels(d.els, "height-mile-", "x", 0);
    const AxisScale y = axisFromLabels(d.els, "height-tick-", "y", 4);
    EXPECT_LT(x.k, 0) << "the far end is not on the left";
    EXPECT_LT(y.k, 0) << "heights do not grow up the page";
    const auto miles = [&](double feetShort) { return feetShort / feetPerMile; };
    const auto height = [&](double deg, double feetFromOrigin) {
      return std::tan(deg * pi / 180) * feetFromOrigin;
    };

    const auto rows = rowsOf(d, "approach", true);
    const auto pts = testing::pointsOf(element(d.els, "approach-height"));
    ASSERT_EQ(pts.size(), rows.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
      EXPECT_NEAR(pts[i].first, x(miles(cell(*rows[i], cShort))), 0.05) << i;
      EXPECT_NEAR(pts[i].second, y(cell(*rows[i], cAltitude)), 0.05) << i;
    }

    const SvgElement& path = element(d.els, "glide-path");
    EXPECT_NEAR(path.num("x1"), x(miles(-750)), 0.02);
    EXPECT_NEAR(path.num("y1"), y(0), 0.02);
    const double far = (x.v0 + (path.num("x2") - x.p0) / x.k) * feetPerMile + 750;
    EXPECT_GT(far, 36481 - 1);
    EXPECT_NEAR(path.num("y2"), y(height(glide, far)), 0.05);
    const auto band = testing::pointsOf(element(d.els, "glide-band"));
    ASSERT_EQ(band.size(), 3u);
    EXPECT_NEAR(band[0].first, x(miles(-750)), 0.02);
    EXPECT_NEAR(band[0].second, y(0), 0.02);
    EXPECT_NEAR(band[1].first, path.num("x2"), 0.02);
    EXPECT_NEAR(band[2].first, path.num("x2"), 0.02);
    EXPECT_NEAR(band[1].second, y(height(glide + fullScale, far)), 0.05);
    EXPECT_NEAR(band[2].second, y(height(glide - fullScale, far)), 0.05);
    // The runway on the ground, threshold to far end.
    const AxisScale ox = axisFromLabels(d.els, "offset-mile-", "x", 0);
    EXPECT_NEAR(ox.k, x.k, 1e-6);
    EXPECT_NEAR(ox(0), x(0), 0.02);
  }
}

// Each profile and approach plot maps the CSV's numbers onto one straight
// scale, a point per pass.
TEST(DebriefSvg, ProfilesAndApproachPlotsFollowTheRows) {
  const Drawn d = drawLanding(2, 5);
  struct Series {
    const char* id;
    const char* phase;
    int column;
    bool up;  // larger values higher on the page
  };
  const Series series[] = {
      {"profile-altitude-departure", "departure", cAltitude, true},
      {"profile-altitude-en-route", "en route", cAltitude, true},
      {"profile-altitude-approach", "approach", cAltitude, true},
      {"profile-airspeed-en-route", "en route", cAirspeed, true},
      {"profile-vertical-speed-approach", "approach", cVertSpeed, true},
      {"approach-height", "approach", cAltitude, true},
      // The approach seen from above: right of the centre line is down.
      {"approach-offset", "approach", cRight, false},
  };
  for (const Series& s : series) {
    SCOPED_TRACE(s.id);
    const auto rows = rowsOf(d, s.phase, true);
    const auto pts = testing::pointsOf(element(d.els, s.id));
    ASSERT_EQ(pts.size(), rows.size());
    // Two rows with different values fix the scale; every other point is on it.
    std::size_t i0 = 0, i1 = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (cell(*rows[i], s.column) < cell(*rows[i0], s.column)) i0 = i;
      if (cell(*rows[i], s.column) > cell(*rows[i1], s.column)) i1 = i;
    }
    const double v0 = cell(*rows[i0], s.column), v1 = cell(*rows[i1], s.column);
    // A level series is a level line.
    const double k = v1 > v0 ? (pts[i1].second - pts[i0].second) / (v1 - v0) : (s.up ? -1 : 1);
    EXPECT_EQ(k < 0, s.up);
    for (std::size_t i = 0; i < pts.size(); ++i) {
      EXPECT_NEAR(pts[i].second, pts[i0].second + k * (cell(*rows[i], s.column) - v0), 0.03) << i;
      if (i > 0 && std::string(s.id).rfind("profile", 0) == 0) {
        EXPECT_GE(pts[i].first, pts[i - 1].first);
      }
    }
  }
}

// The touchdown mark stands where the report put the first contact, and the
// picture says it in the report's words.
TEST(DebriefSvg, TheTouchdownMarkAgreesWithTheReport) {
  for (const int station : approaches) {
    const Drawn d = drawLanding(station, 9 + static_cast<std::uint64_t>(station));
    SCOPED_TRACE("station " + std::to_string(station));
    const auto lines = reportPositionLines(d.flight.finalScreen);
    ASSERT_EQ(lines.size(), 2u) << d.flight.finalScreen.text(0);
    const std::string alongText = element(d.els, "touchdown-along").text;
    const std::string crossText = element(d.els, "touchdown-cross").text;
    EXPECT_EQ(alongText, lines[0]);
    EXPECT_EQ(crossText, lines[1]);
    EXPECT_EQ(element(d.els, "title-landing").text, lines[0] + ", " + lines[1]);
    EXPECT_EQ(element(d.els, "title-landing-key").text, "LANDING POSITION");
    EXPECT_EQ(element(d.els, "touchdown-key").text, "LANDING POSITION, AS THE REPORT GAVE IT");

    // The reported whole feet, signed as the runway frame counts them.
    const int alongFeet = std::stoi(lines[0]);
    const bool inside = lines[0].find("INSIDE") != std::string::npos;
    const int crossFeet = std::stoi(lines[1]);
    const bool left = lines[1].find("LEFT") != std::string::npos;
    const double pastThreshold = inside ? alongFeet : -alongFeet;
    const double right = left ? -crossFeet : crossFeet;

    const SvgElement& runway = element(d.els, "landing-runway");
    const auto [tx, ty] = centre(element(d.els, "touchdown"));
    const double feetPastThreshold = (tx - runway.num("x")) / runway.num("width") * 10500;
    const double feetRight =
        (ty - (runway.num("y") + runway.num("height") / 2)) / (runway.num("height") / 2) * 100;
    // The report gives the largest whole number of feet not above the
    // signed touchdown values (feet short of the threshold, feet right of
    // the centre line), so the feet past the threshold lie in
    // (past - 1, past] and the feet right in [right, right + 1). A hundredth
    // of a pixel is about a tenth of a foot.
    const double slack = 0.2;
    EXPECT_GT(feetPastThreshold, pastThreshold - 1 - slack);
    EXPECT_LE(feetPastThreshold, pastThreshold + slack);
    EXPECT_GE(feetRight, right - slack);
    EXPECT_LT(feetRight, right + 1 + slack);

    // Where the aircraft came to rest, as the report of a landing gives it:
    // whole feet inside the runway and off its centre line.
    int restInside = -1, restOff = -1;
    for (int row = 0; row < ScreenModel::rows; ++row) {
      const std::string line = d.flight.finalScreen.text(row);
      if (line.find("FEET INSIDE THE RUNWAY") != std::string::npos) restInside = std::stoi(line);
      if (line.find("FEET FROM THE RUNWAY CENTER-LINE") != std::string::npos)
        restOff = std::stoi(line);
    }
    ASSERT_GE(restInside, 0);
    ASSERT_GE(restOff, 0);
    const auto [rx, ry] = centre(element(d.els, "rest"));
    const double restPast = (rx - runway.num("x")) / runway.num("width") * 10500;
    const double restRight =
        (ry - (runway.num("y") + runway.num("height") / 2)) / (runway.num("height") / 2) * 100;
    EXPECT_GE(restPast, restInside - slack);
    EXPECT_LT(restPast, restInside + 1 + slack);
    EXPECT_GE(std::fabs(restRight), restOff - slack);
    EXPECT_LT(std::fabs(restRight), restOff + 1 + slack);

    // On the chart of the approach area, along the approach runway.
    Tables t;
    fillNavStations(t);
    const Projection area = fitProjection(d.els, "area-", t);
    const SvgElement& arwy = element(d.els, "area-approach-runway");
    const auto threshold = area.latLong(arwy.num("x1"), arwy.num("y1"));
    const auto farEnd = area.latLong(arwy.num("x2"), arwy.num("y2"));
    const auto [ax, ay] = centre(element(d.els, "area-touchdown"));
    const auto td = area.latLong(ax, ay);
    const double length = 10500 / 6084.0;
    EXPECT_NEAR(nearLeg(threshold, farEnd).miles, length, length * 0.005);
    const double toTouchdown = std::hypot(pastThreshold, right) / 6084;
    EXPECT_NEAR(nearLeg(threshold, td).miles, toTouchdown, 0.001 + toTouchdown * 0.005);
  }
}

// A run that ends in the departure shows its roll; the end mark stands
// where the report of a run-out puts it past the end of the runway.
TEST(DebriefSvg, TheTakeoffRollEndsWhereTheReportSays) {
  testing::DebriefPlan plan;
  plan.flight.takeoff.lowerFlaps = false;  // no lift-off: the roll runs out
  const testing::DebriefFlight f = testing::flyForDebrief(plan, 6);
  ASSERT_EQ(f.record.ending, Ending::takeoffFailure(2));
  int past = -1;
  for (int row = 0; row < ScreenModel::rows; ++row) {
    const std::string line = f.finalScreen.text(row);
    const std::size_t at = line.find("MARSHLANDS LOCATED ");
    if (at != std::string::npos) past = std::stoi(line.substr(at + 19));
  }
  ASSERT_GE(past, 0);
  const std::string svg = debrief::svgText(f.record, {6, "", "TAKEOFF FAILED"});
  EXPECT_EQ(xmllintComplaints(svg, "runout"), "");
  const auto els = testing::scanSvg(svg);
  const SvgElement& runway = element(els, "takeoff-runway");
  const auto [ex, ey] = centre(element(els, "takeoff-end"));
  const double feet = (ex - runway.num("x")) / runway.num("width") * 10500;
  EXPECT_GE(feet, 10500 + past - 0.2);
  EXPECT_LT(feet, 10500 + past + 1.2);
  const auto track = testing::pointsOf(element(els, "takeoff-track"));
  EXPECT_EQ(track.size(), f.record.passes.size() + 1);
  EXPECT_EQ(testing::byId(els, "takeoff-lift-off"), nullptr);
}

TEST(DebriefSvg, TitleBlock) {
  const testing::DebriefFlight f = testing::flyForDebrief(7, 5);
  const std::string svg =
      debrief::svgText(f.record, {18446744073709551615ull, "2024-06-01 10:00", "YOU MADE IT"});
  const auto els = testing::scanSvg(svg);
  EXPECT_EQ(element(els, "title-seed").text, "18446744073709551615");
  EXPECT_EQ(element(els, "title-date").text, "2024-06-01 10:00");
  EXPECT_EQ(element(els, "title-end").text, "YOU MADE IT");
  EXPECT_EQ(element(els, "title-approach").text, "115.5 MHZ, FINAL COURSE 164");
  EXPECT_EQ(element(els, "title-passes").text, std::to_string(f.record.passes.size()));
}

// Texts from outside the program (the date, the title) cannot break the
// document: markup characters are escaped, bytes that are no UTF-8 replaced.
TEST(DebriefSvg, OutsideTextsAreEscaped) {
  const testing::DebriefFlight f = testing::flyForDebrief(15, 5);
  const std::string title = "A<B & \"C\" 'D' ]]> </svg>";
  const std::string svg = debrief::svgText(f.record, {1,
                                                      "\xff\xfe"
                                                      "2024\x01",
                                                      title});
  EXPECT_EQ(xmllintComplaints(svg, "escaped"), "");
  const auto els = testing::scanSvg(svg);
  EXPECT_EQ(element(els, "title-end").text, title);
  EXPECT_EQ(element(els, "title-date").text, "??2024?");
}

// Every other end of a run draws too: what it has, and says what it lacks.
TEST(DebriefSvg, EveryEndDraws) {
  struct Case {
    const char* what;
    testing::DebriefPlan plan;
    Ending ending;
    bool approach;
    bool touchdown;
  };
  std::vector<Case> cases;
  {
    testing::DebriefPlan p;
    p.flight.takeoff.rotateAtKnots = 100;
    cases.push_back({"tail strike", p, Ending::takeoffFailure(1), false, false});
  }
  {
    testing::DebriefPlan p;
    p.flight.diveEnRoute = true;
    cases.push_back({"crash en route", p, Ending::outcome(1), false, false});
  }
  {
    testing::DebriefPlan p;
    p.approach = testing::stationFrequency(0);
    p.flight.missedAtFeet = 300;
    cases.push_back({"missed approach", p, Ending::outcome(10), true, false});
  }
  {
    testing::DebriefPlan p;
    p.approach = testing::stationFrequency(5);
    p.flight.lowerGear = false;
    cases.push_back({"wheels up", p, Ending::outcome(6), true, true});
  }
  {
    testing::DebriefPlan p;
    p.approach = testing::stationFrequency(8);
    p.maxPasses = 500;
    cases.push_back({"interrupted", p, Ending::interrupted(124), false, false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::DebriefFlight f = testing::flyForDebrief(c.plan, 3);
    ASSERT_EQ(f.record.ending, c.ending);
    // The title the program gives the debrief: the report's own.
    const std::string title(endingTitle(c.ending));
    const std::string svg =
        debrief::svgText(f.record, {3, "2024-06-01 10:00", title.empty() ? c.what : title});
    EXPECT_EQ(xmllintComplaints(svg, "end"), "");
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
    const auto els = testing::scanSvg(svg);
    EXPECT_EQ(testing::byId(els, "approach-height") != nullptr, c.approach);
    EXPECT_EQ(testing::byId(els, "touchdown") != nullptr, c.touchdown);
    EXPECT_EQ(testing::byId(els, "touchdown-none") != nullptr, c.approach && !c.touchdown);
    EXPECT_EQ(element(els, "title-landing").text == "NO TOUCHDOWN", !c.touchdown);
    // The position's title in the report's own words.
    const std::string reportTitle = reportPositionTitle(f.finalScreen);
    if (!reportTitle.empty()) {
      EXPECT_EQ(element(els, "title-landing-key").text, reportTitle);
    }
    if (c.touchdown) {
      EXPECT_EQ(element(els, "touchdown-key").text, reportTitle + ", AS THE REPORT GAVE IT");
    }
    expectTitleTextsApart(els);
    const bool departureEnd = c.ending.kind == Ending::Kind::takeoffFailure;
    EXPECT_EQ(testing::byId(els, "takeoff-track") != nullptr, departureEnd);
  }
  // Nothing flown at all.
  const std::string empty = debrief::svgText({}, {});
  EXPECT_EQ(xmllintComplaints(empty, "empty"), "");
}

}  // namespace
}  // namespace flightsim
