#include "debrief/CsvTable.h"

#include "debrief/NumberText.h"

namespace flightsim::debrief {
namespace {

constexpr std::string_view header =
    "pass,phase,clock,clock_s,latitude_n,longitude_w,altitude_ft,airspeed_kt,heading_deg,"
    "ground_track_deg,ground_speed_kt,vertical_speed_fpm,fuel_lbs,thrust_lever,pitch_deg,rudder,"
    "flaps,wheels,vor_freq_mhz,vor_radial_deg,dme_nm,localizer_needle,glide_slope_needle,"
    "radar_altitude_ft,runway_along_ft,runway_across_ft";

// A row is about 200 characters; reserving per row keeps the text to a
// single allocation.
constexpr std::size_t rowEstimate = 240;

void cell(std::string& out, float value) {
  out.push_back(',');
  appendExact(out, value);
}

void emptyCell(std::string& out) {
  out.push_back(',');
}

void word(std::string& out, std::string_view w) {
  out.push_back(',');
  out.append(w);
}

void appendRow(std::string& out, const PassSample& s, bool end) {
  const bool departure = s.phase == PassPhase::departure;
  const bool enRoute = s.phase == PassPhase::enRoute;
  const bool approach = s.phase == PassPhase::approach;
  appendInt(out, s.pass);
  word(out, end ? "end" : phaseWord(s.phase));
  out.push_back(',');
  appendClock(out, s.clockSec);
  cell(out, s.clockSec);
  if (enRoute) {
    cell(out, s.latitude);
    cell(out, s.longitude);
  } else {
    emptyCell(out);
    emptyCell(out);
  }
  cell(out, s.altitude);
  cell(out, s.airspeed);
  cell(out, s.heading);
  if (enRoute) {
    cell(out, s.groundTrack);
    cell(out, s.groundSpeed);
  } else {
    emptyCell(out);
    emptyCell(out);
  }
  cell(out, s.vertSpeed);
  cell(out, s.fuelLbs);
  cell(out, s.thrustLever);
  cell(out, s.pitch);
  if (departure)
    emptyCell(out);
  else
    cell(out, s.rudder);
  word(out, s.flapsDown ? "down" : "up");
  word(out, s.wheelsDown ? "down" : "up");
  if (departure) {
    emptyCell(out);
    emptyCell(out);
  } else {
    cell(out, s.vorFreq);
    cell(out, s.vorRadial);
  }
  if (enRoute)
    cell(out, s.dmeDist);
  else
    emptyCell(out);
  if (approach) {
    cell(out, s.locNeedle);
    cell(out, s.gsNeedle);
    cell(out, s.altitude);
  } else {
    emptyCell(out);
    emptyCell(out);
    emptyCell(out);
  }
  if (enRoute) {
    emptyCell(out);
    emptyCell(out);
  } else {
    cell(out, s.along);
    cell(out, s.across);
  }
  out.push_back('\n');
}

}  // namespace

std::string_view csvHeader() {
  return header;
}

std::string csvText(const FlightRecord& record) {
  std::string out;
  out.reserve((record.passes.size() + 2) * rowEstimate);
  out.append(header);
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
