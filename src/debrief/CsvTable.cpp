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
  bool approach() const { return s.phase == PassPhase::approach; }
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

// The phases in which a column has a value.
enum Phases : unsigned {
  departure = 1,
  enRoute = 2,
  approach = 4,
  flight = enRoute | approach,
  always = departure | enRoute | approach,
};

unsigned phaseBit(PassPhase p) {
  switch (p) {
    case PassPhase::departure:
      return Phases::departure;
    case PassPhase::enRoute:
      return Phases::enRoute;
    case PassPhase::approach:
      return Phases::approach;
  }
  return 0;
}

// The field's value, in the phases given; empty in the others.
template <float PassSample::*field, unsigned phases>
void in(std::string& out, const Row& r) {
  if ((phaseBit(r.s.phase) & phases) != 0) number(out, r.s.*field);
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
    {"clock_s", in<&PassSample::clockSec, Phases::always>},
    {"latitude_n", in<&PassSample::latitude, Phases::enRoute>},
    {"longitude_w", in<&PassSample::longitude, Phases::enRoute>},
    {"altitude_ft", in<&PassSample::altitude, Phases::always>},
    {"airspeed_kt", in<&PassSample::airspeed, Phases::always>},
    {"heading_deg", in<&PassSample::heading, Phases::always>},
    {"ground_track_deg", in<&PassSample::groundTrack, Phases::enRoute>},
    {"ground_speed_kt", in<&PassSample::groundSpeed, Phases::enRoute>},
    {"vertical_speed_fpm", in<&PassSample::vertSpeed, Phases::always>},
    {"fuel_lbs", in<&PassSample::fuelLbs, Phases::always>},
    {"thrust_lever",
     [](std::string& out, const Row& r) { out.append(leverName(r.s.thrustLever)); }},
    {"pitch_deg", in<&PassSample::pitch, Phases::always>},
    {"rudder", in<&PassSample::rudder, Phases::flight>},
    {"flaps", [](std::string& out, const Row& r) { out.append(r.s.flapsDown ? "down" : "up"); }},
    {"wheels", [](std::string& out, const Row& r) { out.append(r.s.wheelsDown ? "down" : "up"); }},
    {"vor_freq_mhz", in<&PassSample::vorFreq, Phases::flight>},
    {"vor_radial_deg", in<&PassSample::vorRadial, Phases::enRoute>},
    {"dme_nm", in<&PassSample::dmeDist, Phases::enRoute>},
    {"localizer_needle_right", in<&PassSample::locNeedle, Phases::approach>},
    {"glide_slope_needle_down", in<&PassSample::gsNeedle, Phases::approach>},
    {"radar_altitude_ft", in<&PassSample::altitude, Phases::approach>},
    {"takeoff_roll_ft", in<&PassSample::along, Phases::departure>},
    {"takeoff_right_ft", in<&PassSample::across, Phases::departure>},
    // The report's own measure: feet before the threshold, as the touchdown
    // line gives it.
    {"short_of_threshold_ft",
     [](std::string& out, const Row& r) {
       if (r.approach()) number(out, r.s.along - thresholdAlongFt);
     }},
    {"right_of_centre_line_ft", in<&PassSample::across, Phases::approach>},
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
