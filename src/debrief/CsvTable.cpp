#include "debrief/CsvTable.h"

#include "debrief/NumberText.h"
#include "state/Levers.h"
#include "state/Runway.h"

namespace flightsim::debrief {
namespace {

// A row is about 200 characters; reserving per row keeps the text to a
// single allocation.
constexpr std::size_t rowEstimate = 240;

// What a row is: a pass of one phase, or the state the run ended with.
struct Row {
  const PassSample& s;
  bool end;
  bool departure() const { return s.phase == Phase::departure; }
  bool enRoute() const { return s.phase == Phase::enRoute; }
  bool approach() const { return s.phase == Phase::approach; }
};

// One column: its header and what it writes of a row (nothing for an empty
// cell). Each column has one meaning, one sign and one unit, and is empty
// where the phase gives it none.
struct Column {
  std::string_view name;
  void (*write)(std::string& out, const Row& row);
};

void number(std::string& out, float value) {
  appendExact(out, value);
}

template <float PassSample::*field>
void always(std::string& out, const Row& r) {
  number(out, r.s.*field);
}
template <float PassSample::*field>
void enRouteOnly(std::string& out, const Row& r) {
  if (r.enRoute()) number(out, r.s.*field);
}
template <float PassSample::*field>
void flightOnly(std::string& out, const Row& r) {
  if (!r.departure()) number(out, r.s.*field);
}
template <float PassSample::*field>
void approachOnly(std::string& out, const Row& r) {
  if (r.approach()) number(out, r.s.*field);
}
template <float PassSample::*field>
void departureOnly(std::string& out, const Row& r) {
  if (r.departure()) number(out, r.s.*field);
}

// The rows of the thrust scale by the names the panel gives them, the unnamed
// steps counted from the nearest named one.
std::string_view leverName(float row) {
  constexpr std::string_view names[] = {"MAX", "MAX-1", "MAX-2", "CLIMB", "IDLE+1", "IDLE", "REV"};
  if (!(row >= thrustMax && row <= thrustReverse)) return {};
  const float step = row - thrustMax;
  const auto i = static_cast<std::size_t>(step);
  if (static_cast<float>(i) != step) return {};
  return names[i];
}

constexpr Column columns[] = {
    {"pass", [](std::string& out, const Row& r) { appendInt(out, r.s.pass); }},
    {"phase",
     [](std::string& out, const Row& r) { out.append(r.end ? "end" : phaseWord(r.s.phase)); }},
    {"clock", [](std::string& out, const Row& r) { appendClock(out, r.s.clockSec); }},
    {"clock_s", always<&PassSample::clockSec>},
    {"latitude_n", enRouteOnly<&PassSample::latitude>},
    {"longitude_w", enRouteOnly<&PassSample::longitude>},
    {"altitude_ft", always<&PassSample::altitude>},
    {"airspeed_kt", always<&PassSample::airspeed>},
    {"heading_deg", always<&PassSample::heading>},
    {"ground_track_deg", enRouteOnly<&PassSample::groundTrack>},
    {"ground_speed_kt", enRouteOnly<&PassSample::groundSpeed>},
    {"vertical_speed_fpm", always<&PassSample::vertSpeed>},
    {"fuel_lbs", always<&PassSample::fuelLbs>},
    {"thrust_lever",
     [](std::string& out, const Row& r) { out.append(leverName(r.s.thrustLever)); }},
    {"pitch_deg", always<&PassSample::pitch>},
    {"rudder", flightOnly<&PassSample::rudder>},
    {"flaps", [](std::string& out, const Row& r) { out.append(r.s.flapsDown ? "down" : "up"); }},
    {"wheels", [](std::string& out, const Row& r) { out.append(r.s.wheelsDown ? "down" : "up"); }},
    {"vor_freq_mhz", flightOnly<&PassSample::vorFreq>},
    {"vor_radial_deg", enRouteOnly<&PassSample::vorRadial>},
    {"dme_nm", enRouteOnly<&PassSample::dmeDist>},
    {"localizer_needle_right", approachOnly<&PassSample::locNeedle>},
    {"glide_slope_needle_down", approachOnly<&PassSample::gsNeedle>},
    {"radar_altitude_ft", approachOnly<&PassSample::altitude>},
    {"takeoff_roll_ft", departureOnly<&PassSample::along>},
    {"takeoff_right_ft", departureOnly<&PassSample::across>},
    // The report's own measure: feet before the threshold, as the touchdown
    // line gives it.
    {"short_of_threshold_ft",
     [](std::string& out, const Row& r) {
       if (r.approach()) number(out, r.s.along - thresholdAlongFt);
     }},
    {"right_of_centre_line_ft", approachOnly<&PassSample::across>},
};

void appendHeader(std::string& out) {
  for (const Column& c : columns) {
    if (&c != columns) out.push_back(',');
    out.append(c.name);
  }
}

void appendRow(std::string& out, const PassSample& s, bool end) {
  const Row row{s, end};
  for (const Column& c : columns) {
    if (&c != columns) out.push_back(',');
    c.write(out, row);
  }
  out.push_back('\n');
}

}  // namespace

std::string csvHeader() {
  std::string out;
  appendHeader(out);
  return out;
}

std::string csvText(const FlightRecord& record) {
  std::string out;
  out.reserve((record.passes.size() + 2) * rowEstimate);
  appendHeader(out);
  out.push_back('\n');
  for (const PassSample& s : record.passes) appendRow(out, s, false);
  if (record.end) appendRow(out, *record.end, true);
  return out;
}

void writeCsv(std::ostream& out, const FlightRecord& record) {
  const std::string text = csvText(record);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace flightsim::debrief
