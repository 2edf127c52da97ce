#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <locale>
#include <set>
#include <sstream>

#include "debrief/CsvTable.h"
#include "debrief/DebriefParse.h"
#include "debrief/NumberText.h"
#include "support/DebriefFlight.h"

namespace flightsim {
namespace {

using debrief::PassPhase;
using debrief::PassSample;

// The columns, in the order of the header; the tests find them by name.
constexpr std::string_view columnNames[] = {
    "pass",
    "phase",
    "clock",
    "clock_s",
    "latitude_n",
    "longitude_w",
    "altitude_ft",
    "airspeed_kt",
    "heading_deg",
    "ground_track_deg",
    "ground_speed_kt",
    "vertical_speed_fpm",
    "fuel_lbs",
    "thrust_lever",
    "pitch_deg",
    "rudder",
    "flaps",
    "wheels",
    "vor_freq_mhz",
    "vor_radial_deg",
    "dme_nm",
    "localizer_needle_right",
    "glide_slope_needle_down",
    "radar_altitude_ft",
    "takeoff_roll_ft",
    "takeoff_right_ft",
    "short_of_threshold_ft",
    "right_of_centre_line_ft",
};

constexpr std::size_t col(std::string_view name) {
  for (std::size_t i = 0; i < std::size(columnNames); ++i)
    if (columnNames[i] == name) return i;
  throw "no such column";
}

enum Column : std::size_t {
  cPass = col("pass"),
  cPhase = col("phase"),
  cClock = col("clock"),
  cClockS = col("clock_s"),
  cLat = col("latitude_n"),
  cLong = col("longitude_w"),
  cAltitude = col("altitude_ft"),
  cAirspeed = col("airspeed_kt"),
  cHeading = col("heading_deg"),
  cTrack = col("ground_track_deg"),
  cGroundSpeed = col("ground_speed_kt"),
  cVertSpeed = col("vertical_speed_fpm"),
  cFuel = col("fuel_lbs"),
  cLever = col("thrust_lever"),
  cPitch = col("pitch_deg"),
  cRudder = col("rudder"),
  cFlaps = col("flaps"),
  cWheels = col("wheels"),
  cFreq = col("vor_freq_mhz"),
  cRadial = col("vor_radial_deg"),
  cDme = col("dme_nm"),
  cLoc = col("localizer_needle_right"),
  cGs = col("glide_slope_needle_down"),
  cRadar = col("radar_altitude_ft"),
  cRoll = col("takeoff_roll_ft"),
  cRollRight = col("takeoff_right_ft"),
  cShort = col("short_of_threshold_ft"),
  cRight = col("right_of_centre_line_ft"),
  columnCount = std::size(columnNames)
};

// The flights of the tests: a landing at each of the six approaches.
constexpr int approaches[] = {0, 2, 5, 7, 8, 15};

// Bitwise equality, so that -0 and 0 would not pass for each other.
bool sameFloat(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Plain decimal: a sign, digits, at most one point; no exponent.
bool plainDecimal(const std::string& cell) {
  std::size_t i = cell[0] == '-' ? 1 : 0;
  bool point = false;
  bool digit = false;
  for (; i < cell.size(); ++i) {
    if (cell[i] >= '0' && cell[i] <= '9') {
      digit = true;
    } else if (cell[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

TEST(DebriefCsv, OneRowPerPassThenTheEnd) {
  const testing::DebriefFlight f = testing::flyForDebrief(15, 3);
  const std::string text = debrief::csvText(f.record);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  const auto rows = testing::csvRows(std::string_view(text).substr(0, text.size() - 1));
  ASSERT_EQ(rows.size(), f.record.passes.size() + 2);
  ASSERT_EQ(rows[0].size(), static_cast<std::size_t>(columnCount));
  for (std::size_t c = 0; c < columnCount; ++c) EXPECT_EQ(rows[0][c], columnNames[c]);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), static_cast<std::size_t>(columnCount)) << "row " << i;
    const PassSample& s = i <= f.record.passes.size() ? f.record.passes[i - 1] : *f.record.end;
    EXPECT_EQ(rows[i][cPass], std::to_string(s.pass));
    const std::string phase =
        i <= f.record.passes.size() ? std::string(debrief::phaseWord(s.phase)) : std::string("end");
    EXPECT_EQ(rows[i][cPhase], phase);
    EXPECT_EQ(rows[i][cClock], debrief::clockText(s.clockSec));
  }
  EXPECT_EQ(rows[1][cPhase], "departure");
  EXPECT_EQ(rows[1][cClock], "07:59:01");
  EXPECT_EQ(rows.back()[cPass], rows[rows.size() - 2][cPass]);
}

// Every number reads back as exactly the float of the sample, in plain
// decimal; a cell is empty exactly where the phase has no such value.
TEST(DebriefCsv, NumbersReadBackExactlyAndCellsFollowThePhase) {
  const testing::DebriefFlight f = testing::flyForDebrief(0, 8);
  const auto rows = testing::csvRows(debrief::csvText(f.record));
  struct Field {
    Column column;
    float PassSample::*value;
    bool departure, enRoute, approach;
  };
  const Field fields[] = {
      {cClockS, &PassSample::clockSec, true, true, true},
      {cLat, &PassSample::latitude, false, true, false},
      {cLong, &PassSample::longitude, false, true, false},
      {cAltitude, &PassSample::altitude, true, true, true},
      {cAirspeed, &PassSample::airspeed, true, true, true},
      {cHeading, &PassSample::heading, true, true, true},
      {cTrack, &PassSample::groundTrack, false, true, false},
      {cGroundSpeed, &PassSample::groundSpeed, false, true, false},
      {cVertSpeed, &PassSample::vertSpeed, true, true, true},
      {cFuel, &PassSample::fuelLbs, true, true, true},
      {cPitch, &PassSample::pitch, true, true, true},
      {cRudder, &PassSample::rudder, false, true, true},
      {cFreq, &PassSample::vorFreq, false, true, true},
      {cRadial, &PassSample::vorRadial, false, true, false},
      {cDme, &PassSample::dmeDist, false, true, false},
      {cLoc, &PassSample::locNeedle, false, false, true},
      {cGs, &PassSample::gsNeedle, false, false, true},
      {cRadar, &PassSample::altitude, false, false, true},
      {cRoll, &PassSample::along, true, false, false},
      {cRollRight, &PassSample::across, true, false, false},
      {cRight, &PassSample::across, false, false, true},
  };
  int checked = 0;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const PassSample& s = i <= f.record.passes.size() ? f.record.passes[i - 1] : *f.record.end;
    for (const Field& fd : fields) {
      const std::string& cell = rows[i][fd.column];
      const bool expected = s.phase == PassPhase::departure ? fd.departure
                            : s.phase == PassPhase::enRoute ? fd.enRoute
                                                            : fd.approach;
      ASSERT_EQ(!cell.empty(), expected) << "row " << i << " column " << fd.column;
      if (!expected) continue;
      ASSERT_TRUE(plainDecimal(cell)) << cell;
      const auto v = testing::cellFloat(cell);
      ASSERT_TRUE(v.has_value()) << cell;
      // Zero is "0" whatever its sign; every other value reads back bitwise.
      EXPECT_TRUE(sameFloat(*v, s.*fd.value) || (*v == 0 && s.*fd.value == 0 && cell == "0"))
          << "row " << i << " column " << fd.column << ": " << cell << " for " << s.*fd.value;
      ++checked;
    }
    EXPECT_EQ(rows[i][cFlaps], s.flapsDown ? "down" : "up");
    EXPECT_EQ(rows[i][cWheels], s.wheelsDown ? "down" : "up");
  }
  EXPECT_GT(checked, 5000);
}

// Each column keeps one meaning, sign and unit through the flight: the
// lever by the panel's names, the needles by the side they stand on (checked
// against the angles off the glide path and the centre line computed here
// from the runway frame), the runway columns each of one runway, and no
// "-0" anywhere.
TEST(DebriefCsv, EachColumnKeepsOneMeaningSignAndUnit) {
  // The thrust scale's named rows as the panel labels them.
  const std::pair<float, std::string_view> named[] = {
      {1, "MAX"}, {4, "CLIMB"}, {6, "IDLE"}, {7, "REV"}};
  const float glidePath = 2.82471f;
  const float threshold = 750;  // feet before the glide-path origin
  for (const int station : {0, 8}) {
    SCOPED_TRACE("station " + std::to_string(station));
    const testing::DebriefFlight f = testing::flyForDebrief(station, 8);
    ASSERT_TRUE(f.record.touchedDown);
    const auto rows = testing::csvRows(debrief::csvText(f.record));
    ASSERT_EQ(rows.size(), f.record.passes.size() + 2);
    int needlesChecked = 0;
    bool contactSeen = false;
    float lastRoll = 0;
    std::set<std::string> levers;
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const auto& row = rows[i];
      const PassSample& s = i <= f.record.passes.size() ? f.record.passes[i - 1] : *f.record.end;
      SCOPED_TRACE("row " + std::to_string(i));
      for (const std::string& cell : row) {
        const auto v = testing::cellFloat(cell);
        EXPECT_FALSE(v && *v == 0 && cell[0] == '-') << cell;
      }
      levers.insert(row[cLever]);
      for (const auto& [lever, name] : named) {
        if (s.thrustLever == lever) {
          EXPECT_EQ(row[cLever], name);
        }
      }
      EXPECT_FALSE(row[cLever].empty());
      EXPECT_FALSE(testing::cellFloat(row[cLever]).has_value()) << "a bare code: " << row[cLever];
      if (s.phase == debrief::PassPhase::departure) {
        // Feet rolled: from 0 up, never back.
        const float roll = *testing::cellFloat(row[cRoll]);
        EXPECT_GE(roll, lastRoll);
        lastRoll = roll;
        EXPECT_EQ(row[cShort], "");
        continue;
      }
      EXPECT_EQ(row[cRoll], "");
      EXPECT_EQ(row[cRollRight], "");
      if (s.phase != debrief::PassPhase::approach) {
        EXPECT_EQ(row[cShort], "");
        continue;
      }
      const float shortFt = *testing::cellFloat(row[cShort]);
      EXPECT_EQ(shortFt, s.along - threshold);
      if (s.onGround && !contactSeen) {
        // The first contact: the report's own touchdown figure.
        contactSeen = true;
        EXPECT_EQ(shortFt, f.record.touchdownAlong);
        EXPECT_EQ(*testing::cellFloat(row[cRight]), f.record.touchdownCross);
      }
      if (s.along <= threshold) continue;  // over the runway the needles stand still
      const float right = *testing::cellFloat(row[cRight]);
      const double offCentreDeg = std::atan(std::fabs(right) / s.along) * 180 / 3.14159265358979;
      const double offPathDeg =
          std::atan(s.altitude / s.along) * 180 / 3.14159265358979 - glidePath;
      const float loc = *testing::cellFloat(row[cLoc]);
      const float gs = *testing::cellFloat(row[cGs]);
      EXPECT_LE(std::fabs(loc), 7);
      EXPECT_LE(std::fabs(gs), 3);
      // Right of the centre line, the needle stands left (fly left); above
      // the path it stands low (fly down). A quarter degree a step.
      if (offCentreDeg > 0.3) {
        EXPECT_EQ(loc<0, right> 0) << "offset " << right << " needle " << loc;
        EXPECT_NE(loc, 0);
        ++needlesChecked;
      }
      if (std::fabs(offPathDeg) > 0.3) {
        EXPECT_EQ(gs > 0, offPathDeg > 0) << "off path " << offPathDeg << " needle " << gs;
        ++needlesChecked;
      }
    }
    EXPECT_TRUE(contactSeen);
    EXPECT_GT(lastRoll, 3000);
    EXPECT_TRUE(levers.count("MAX") && levers.count("IDLE") && levers.count("REV"));
    EXPECT_GT(needlesChecked, 0);
  }
}

TEST(DebriefCsv, ExactNumberText) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {1900, "1900"},
      {-0.0f, "0"},
      {0.1f, "0.1"},
      {-20, "-20"},
      {28741.2f, "28741.2"},
      {1e-7f, "0.0000001"},
      {195450.0f / 3120, "62.64423"},
      // Large values keep every digit of their integer part.
      {3e38f, "300000000549775575777803994281145270272"},
  };
  for (const Case& c : cases) {
    std::string out;
    debrief::appendExact(out, c.value);
    EXPECT_EQ(out, c.text);
    EXPECT_TRUE(c.value == 0 ? *testing::cellFloat(out) == 0
                             : sameFloat(*testing::cellFloat(out), c.value))
        << out;
  }
  // A value that is not a number has no plain decimal: the cell stays empty.
  for (const float bad : {std::nanf(""), INFINITY, -INFINITY}) {
    std::string out;
    debrief::appendExact(out, bad);
    EXPECT_EQ(out, "");
  }
  const float smallest = std::numeric_limits<float>::denorm_min();
  std::string out;
  debrief::appendExact(out, smallest);
  EXPECT_TRUE(plainDecimal(out));
  EXPECT_TRUE(sameFloat(*testing::cellFloat(out), smallest));
}

// A locale whose numbers use a decimal comma and group thousands.
struct CommaNumbers : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(DebriefCsv, TheSameTextInAnyLocale) {
  const testing::DebriefFlight f = testing::flyForDebrief(2, 5);
  const std::string plain = debrief::csvText(f.record);
  const std::locale comma(std::locale::classic(), new CommaNumbers);
  const std::locale before = std::locale::global(comma);
  std::ostringstream out;
  out.imbue(comma);
  debrief::writeCsv(out, f.record);
  const std::string again = debrief::csvText(f.record);
  std::locale::global(before);
  EXPECT_TRUE(out.str() == plain);
  EXPECT_TRUE(again == plain);
}

// Reads a field of the panel as a number: its digits, sign and point, with
// the thousands commas left out.
float shown(const ScreenModel& screen, int row, int column, int width) {
  std::string digits;
  for (char c : screen.text(row, column, width))
    if (c != ' ' && c != ',') digits.push_back(c);
  float v = NAN;
  const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  EXPECT_TRUE(res.ec == std::errc{} && res.ptr == digits.data() + digits.size())
      << "field (" << row << "," << column << ") shows \"" << screen.text(row, column, width)
      << "\"";
  return v;
}

// What the panel shows at one key read.
struct PanelReading {
  float altitude, airspeed, dme, latDeg, latMin, longDeg, longMin, radar;
  bool flight;
};

float whole(float deg) {
  return std::floor(deg);
}
float minutes(float deg) {
  return (deg - std::floor(deg)) * 60;
}

// Each row of the CSV against the panel at that pass, as the player saw it:
// altitude and airspeed always; en route the DME and the Omega position; on
// the approach the radar altimeter, with the receiver and the Omega readout
// frozen at what the last en-route pass showed.
TEST(DebriefCsv, AgreesWithThePanelAtEveryPass) {
  for (const int station : approaches) {
    std::vector<PanelReading> panel;
    const testing::DebriefFlight f =
        testing::flyForDebrief(station, 11, [&panel](const ScreenModel& s) {
          PanelReading p{};
          p.altitude = shown(s, 4, 55, 6);
          p.airspeed = shown(s, 4, 39, 3);
          p.flight = s.text(0, 36, 7) == "COMPASS" && s.text(3, 68, 9) == "VLF OMEGA";
          if (p.flight) {
            p.dme = shown(s, 22, 38, 5);
            p.latDeg = shown(s, 4, 69, 3);
            p.latMin = shown(s, 4, 73, 4);
            p.longDeg = shown(s, 5, 69, 3);
            p.longMin = shown(s, 5, 73, 4);
            p.radar = s.text(10, 6, 5) == "     " ? NAN : shown(s, 10, 6, 5);
          }
          panel.push_back(p);
        });
    SCOPED_TRACE("station " + std::to_string(station));
    ASSERT_EQ(f.record.ending, Ending::outcome(0));
    const auto rows = testing::csvRows(debrief::csvText(f.record));
    ASSERT_EQ(panel.size() + 2, rows.size());
    const std::vector<std::string>* lastEnRoute = nullptr;
    int approachRows = 0;
    for (std::size_t i = 0; i < panel.size(); ++i) {
      const auto& row = rows[i + 1];
      const PanelReading& p = panel[i];
      SCOPED_TRACE("pass " + row[cPass] + " " + row[cPhase]);
      // A whole-number field rounds to the nearest.
      EXPECT_LE(std::fabs(*testing::cellFloat(row[cAltitude]) - p.altitude), 0.5f);
      EXPECT_LE(std::fabs(*testing::cellFloat(row[cAirspeed]) - p.airspeed), 0.5f);
      if (row[cPhase] == "departure") {
        EXPECT_FALSE(p.flight);
        continue;
      }
      ASSERT_TRUE(p.flight);
      if (row[cPhase] == "en route") {
        lastEnRoute = &row;
        EXPECT_LE(std::fabs(*testing::cellFloat(row[cDme]) - p.dme), 0.05f + 1e-3f);
        const float lat = *testing::cellFloat(row[cLat]);
        const float lon = *testing::cellFloat(row[cLong]);
        EXPECT_EQ(whole(lat), p.latDeg);
        EXPECT_EQ(whole(lon), p.longDeg);
        EXPECT_LE(std::fabs(minutes(lat) - p.latMin), 0.05f + 1e-3f);
        EXPECT_LE(std::fabs(minutes(lon) - p.longMin), 0.05f + 1e-3f);
        EXPECT_TRUE(std::isnan(p.radar));
        continue;
      }
      ASSERT_EQ(row[cPhase], "approach");
      ASSERT_NE(lastEnRoute, nullptr);
      ++approachRows;
      EXPECT_LE(std::fabs(*testing::cellFloat(row[cRadar]) - p.radar), 0.5f);
      const auto& frozen = *lastEnRoute;
      EXPECT_LE(std::fabs(*testing::cellFloat(frozen[cDme]) - p.dme), 0.05f + 1e-3f);
      EXPECT_LE(std::fabs(minutes(*testing::cellFloat(frozen[cLat])) - p.latMin), 0.05f + 1e-3f);
      EXPECT_LE(std::fabs(minutes(*testing::cellFloat(frozen[cLong])) - p.longMin), 0.05f + 1e-3f);
    }
    EXPECT_GT(approachRows, 20);
  }
}

}  // namespace
}  // namespace flightsim
