/*
 * Reads the instruments back out of the drawn character cells. pictureOn tells which panel is
 * drawn, and the matching reader then takes each value from its fixed rows and columns, so these
 * positions must agree with the drawing. Numbers go through fieldValue, lever positions through
 * markerRow, and needles are found by looking for their glyphs. The readers don't check the
 * picture themselves, so the caller asks pictureOn first.
 */
#include "autopilot/PanelReading.h"

#include <charconv>
#include <string_view>

#include "protocol/Protocol.h"
#include "state/FloatChars.h"

namespace flightsim::autopilot {
namespace {

constexpr auto cross = static_cast<std::uint8_t>(boxCross);
constexpr auto vertical = static_cast<std::uint8_t>(boxVertical);

std::uint8_t at(const ScreenModel& s, int row, int column) {
  return s.cell(row, column).ch;
}

bool textAt(const ScreenModel& s, int row, int column, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (at(s, row, column + static_cast<int>(i)) != static_cast<std::uint8_t>(text[i]))
      return false;
  return true;
}

bool numberChar(char c) {
  return (c >= '0' && c <= '9') || c == ',' || c == '.' || c == '-' || c == '+';
}

// The column of a glyph in a row's span, or -1.
int columnOf(const ScreenModel& s, int row, int first, int last, std::uint8_t glyph) {
  for (int c = first; c <= last; ++c)
    if (at(s, row, c) == glyph) return c;
  return -1;
}

// A cell of the cross-pointer: the needles are cross glyphs, and the "O" of
// the centre is written over whichever needle passes through it.
bool needleCell(const ScreenModel& s, int row, int column) {
  const std::uint8_t ch = at(s, row, column);
  return ch == cross || (row == 18 && column == 8 && ch == 'O');
}

}  // namespace

Picture pictureOn(const ScreenModel& s) {
  // Both words start at column 11, where the second letter already tells them apart, so the two
  // tests can't both match.
  if (textAt(s, 0, 11, "THRUST")) return Picture::departure;
  if (textAt(s, 0, 11, "TRUST") && textAt(s, 3, 68, "VLF OMEGA")) return Picture::flight;
  return Picture::other;
}

// Blanks are skipped only before the number: one after a digit makes the field unreadable, so
// numbers must end at the field's right edge. The width must not exceed the 24 characters of text;
// the callers here pass 6 at most.
std::optional<float> fieldValue(const ScreenModel& s, int row, int column, int width) {
  char text[24];
  int n = 0;
  int c = column;
  bool overflow = false;
  for (; c < column + width && c < ScreenModel::columns; ++c) {
    const char ch = static_cast<char>(at(s, row, c));
    if (ch == '%' && n == 0) {
      overflow = true;
      continue;
    }
    if (ch == ' ' && n == 0) continue;
    if (!numberChar(ch)) return std::nullopt;
    text[n++] = ch;
  }
  // A field too wide for its picture runs on to the right.
  while (overflow && c < ScreenModel::columns && n < static_cast<int>(sizeof text)) {
    const char ch = static_cast<char>(at(s, row, c++));
    if (!numberChar(ch)) break;
    text[n++] = ch;
  }
  std::string_view body(text, static_cast<std::size_t>(n));
  bool negative = false;
  // The sign is set aside and put back at the end, so "-1,250" is parsed as 1250 and returned as
  // -1250.
  if (!body.empty() && (body.front() == '-' || body.front() == '+')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  char digits[24];
  int d = 0;
  for (char ch : body)
    if (ch != ',') digits[d++] = ch;
  // Blank cells, a lone sign or a lone comma leave no digits, which is no number rather than zero.
  if (d == 0) return std::nullopt;
  float v = 0;
  const auto res = floatFromChars(digits, digits + d, v, std::chars_format::fixed);
  // The parse must use up all the characters: "1.2.3" passes numberChar throughout but is refused
  // here.
  if (res.ec != std::errc() || res.ptr != digits + d) return std::nullopt;
  return negative ? -v : v;
}

int markerRow(const ScreenModel& s, int column, int firstRow, int lastRow) {
  for (int r = firstRow; r <= lastRow; ++r)
    if (at(s, r, column) == '>') return r;
  return 0;
}

// A field that can't be read becomes 0 here, so the view doesn't tell it from a drawn zero.
DepartureView readDeparturePanel(const ScreenModel& s) {
  DepartureView v;
  v.heading = fieldValue(s, 1, 39, 3).value_or(0);
  v.airspeed = fieldValue(s, 4, 39, 3).value_or(0);
  v.altitude = fieldValue(s, 4, 55, 6).value_or(0);
  v.pitch = fieldValue(s, 5, 20, 4).value_or(0);
  v.thrustRow = markerRow(s, 11, 1, 7);
  v.flapsRow = markerRow(s, 59, 11, 13);
  v.gearRow = markerRow(s, 67, 11, 13);
  v.brakeRow = markerRow(s, 75, 11, 13);
  v.markCol = columnOf(s, 23, 0, ScreenModel::columns - 1, '*');
  return v;
}

FlightView readFlightPanel(const ScreenModel& s) {
  FlightView v;
  v.heading = fieldValue(s, 1, 39, 3).value_or(0);
  v.airspeed = fieldValue(s, 4, 39, 3).value_or(0);
  v.vertSpeed = fieldValue(s, 4, 46, 6).value_or(0);
  v.altitude = fieldValue(s, 4, 55, 6).value_or(0);
  v.pitch = fieldValue(s, 5, 20, 4).value_or(0);
  v.thrustRow = markerRow(s, 11, 1, 7);
  // The needle moves two columns a step around column 40: column 44 is rudder 2, column 32 is -4.
  // Without a needle the rudder stays 0.
  if (const int col = columnOf(s, 7, 32, 48, vertical); col >= 0) v.rudder = (col - 40) / 2;
  v.flapsRow = markerRow(s, 54, 10, 12);
  v.gearRow = markerRow(s, 62, 10, 12);

  const auto latDeg = fieldValue(s, 4, 69, 3);
  const auto latMin = fieldValue(s, 4, 73, 4);
  const auto longDeg = fieldValue(s, 5, 69, 3);
  const auto longMin = fieldValue(s, 5, 73, 4);
  // A position needs all four parts. If one is unreadable, omegaShown stays false and the zeros in
  // latitude and longitude mean nothing. 40 degrees 30.0 minutes becomes 40.5.
  if (latDeg && latMin && longDeg && longMin) {
    v.latitude = *latDeg + *latMin / 60;
    v.longitude = *longDeg + *longMin / 60;
    v.omegaShown = true;
  }

  v.vorFreq = fieldValue(s, 11, 38, 5).value_or(0);
  v.vorFlag = s.text(13, 39, 4);
  v.vorRadial = fieldValue(s, 18, 39, 3).value_or(0);
  v.vorNeedleCol = columnOf(s, 17, 34, 46, vertical);
  v.dme = fieldValue(s, 22, 38, 5).value_or(0);
  v.markerLamp = s.reverseAt(18, 21);
  // Left optional, unlike the other fields, because its presence is itself the sign that the
  // approach has been captured.
  v.radarAltitude = fieldValue(s, 10, 6, 5);

  // A needle counts only when it fills the whole row, since the upright needle also puts one cross
  // glyph in each row it passes. A full row 16 gives -2; with no full row the offset stays 0, the
  // same as centred.
  for (int r = 15; r <= 21; ++r) {
    bool whole = true;
    for (int c = 1; c <= 15 && whole; ++c) whole = needleCell(s, r, c);
    if (whole) v.gsNeedle = r - 18;
  }
  // The same test by columns: a full column 11 gives 3.
  for (int c = 1; c <= 15; ++c) {
    bool whole = true;
    for (int r = 15; r <= 21 && whole; ++r) whole = needleCell(s, r, c);
    if (whole) v.locNeedle = c - 8;
  }
  // Row 17 also holds the VOR needle, drawn with the same glyph, so the two searches keep to
  // separate spans: 34 to 46 there, 49 to 79 here.
  v.planeCol = columnOf(s, 17, 49, 79, vertical);
  return v;
}

}  // namespace flightsim::autopilot
