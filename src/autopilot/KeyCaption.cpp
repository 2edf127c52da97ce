/*
 * Puts keys, legs and practice points into the short capitals shown under the picture. keyCaption
 * first finds which picture is on the screen, since a key such as L or 8 has other words on the
 * runway than in flight, then reads that panel so that lever keys are worded by where the lever
 * stands. PracticeCaption keeps its state between looks and passes its row on at the first look
 * and at a capture.
 */
#include "autopilot/KeyCaption.h"

#include <charconv>
#include <cmath>

#include "autopilot/PanelReading.h"
#include "state/FloatChars.h"

namespace flightsim::autopilot {
namespace {

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string_view departureWords(char key, const DepartureView& v) {
  switch (key) {
    case 'L':
      // Retracted in the climb-out, once the wheels are up.
      return v.gearRow == 11 ? "FLAPS UP" : "FLAPS DOWN";
    case 'B':
      return "BRAKES OFF";
    case 'F':
      return "FULL THRUST";
    case '4':
      return "STEER LEFT";
    case '6':
      return "STEER RIGHT";
    case '8':
    case '2':
      return "ROTATE";
    case 'W':
      return "WHEELS UP";
    case 'S':
      return "CLIMB THRUST";
  }
  return {};
}

// Lever keys are worded by the position before the press: row 12 is down, so W with the gear
// marker there gives "WHEELS UP". "5 RUDDER CENTRE" fills the 15 characters of keyCaptionWidth
// exactly, so words here can have 13 at most.
std::string_view flightWords(char key, const FlightView& v) {
  switch (key) {
    case 'F':
      return "THRUST UP";
    case 'S':
      return "THRUST DOWN";
    case '4':
      return "RUDDER LEFT";
    case '6':
      return "RUDDER RIGHT";
    case '5':
      return "RUDDER CENTRE";
    case '8':
      return "NOSE DOWN";
    case '2':
      return "NOSE UP";
    case '0':
      return v.radarAltitude ? "FLARE" : "NOSE LEVEL";
    case 'W':
      return v.gearRow == 12 ? "WHEELS UP" : "WHEELS DOWN";
    case 'L':
      return v.flapsRow == 12 ? "FLAPS UP" : "FLAPS DOWN";
    case 'A':
      return "RADIAL ON";
    case 'Q':
      return "REVERSE";
    case 'M':
      return "MISSED APPR";
  }
  return {};
}

void appendNumber(std::string& out, float v, int decimals) {
  char text[16];
  // A frequency keeps its tenth even when that is zero (113 gives "113.0"); a whole number is
  // rounded, not cut (74.6 gives "75").
  const auto res = decimals > 0
                       ? floatToChars(text, text + sizeof text, v, std::chars_format::fixed, 1)
                       : std::to_chars(text, text + sizeof text, static_cast<int>(std::lround(v)));
  if (res.ec == std::errc()) out.append(text, res.ptr);
}

}  // namespace

std::string keyCaption(const ScreenModel& picture, std::string_view key,
                       const ApproachChart& chart) {
  if (key.size() != 1) return {};
  const char k = upper(key.front());
  std::string out(1, k);
  std::string_view words;
  switch (pictureOn(picture)) {
    case Picture::departure:
      words = departureWords(k, readDeparturePanel(picture));
      break;
    case Picture::flight:
      // V and R carry values from the chart, so they are built here and not in flightWords, whose
      // words are fixed.
      if (k == 'V') {
        out += " TUNE ";
        appendNumber(out, chart.freq, 1);
        return out;
      }
      if (k == 'R') {
        out += " RADIAL ";
        appendNumber(out, chart.gateRadial, 0);
        return out;
      }
      words = flightWords(k, readFlightPanel(picture));
      break;
    case Picture::other:
      break;
  }
  // A key without words on this picture is captioned by its character alone.
  if (!words.empty()) out.append(" ").append(words);
  return out;
}

std::string legCaption(Leg leg) {
  std::string out;
  for (const char* c = legName(leg); *c != '\0'; ++c) out += upper(*c);
  return out;
}

std::string practiceCaption(PracticePoint point, const ApproachChart& chart) {
  if (point == PracticePoint::final) return "PRACTICE: HOLD THE ILS, FLARE AT 70 FT";
  std::string course = std::to_string(std::lround(chart.finalCourse));
  // 75 gets one zero and reads "075". The size is tested before the subtraction because it is
  // unsigned: 3 - 4 would wrap to a huge count.
  course.insert(0, course.size() < 3 ? 3 - course.size() : 0, '0');
  return "PRACTICE: TURN ONTO " + course + " ACROSS THE GATE";
}

void PracticeCaption::look(const ScreenModel& picture) {
  // On the final's words there is nothing more to read.
  const bool captured = words_ != PracticePoint::final && pictureOn(picture) == Picture::flight &&
                        readFlightPanel(picture).radarAltitude.has_value();
  if (captured) words_ = PracticePoint::final;
  // captured can be true at one look only, since words_ is final from then on. A first look that
  // already shows the capture tells the final's words alone.
  if (told_ && !captured) return;
  told_ = true;
  tell_(practiceCaption(words_, chart_));
}

}  // namespace flightsim::autopilot
