#pragma once

#include <array>
#include <string>

namespace flightsim {

struct NavStation {
  float navFreq = 0;
  float navCourseA = 0;  // gate radial
  float navCourseB = 0;  // final course
  float navLat = 0;
  float navLong = 0;
};

struct WindsAloft {
  std::array<float, 11> windDir{};
  std::array<float, 11> windSpeed{};
};

// The panel labels by their place in panelLabels, as the constant data lists
// them: the flight loads the first 29 (thrust reads "TRUST" there), the
// departure all 32 (its own "THRUST" and the brake's three).
enum class PanelLabel : int {
  fuel = 0,
  lbs = 1,
  percent = 2,
  vhf = 3,
  mhz = 4,
  thrust = 5,
  max = 6,
  idle = 7,
  rev = 8,
  pitch = 9,
  plus = 10,
  minus = 11,
  deg = 12,
  flaps = 13,
  up = 14,
  dwn = 15,
  wheels = 16,
  wheelsUp = 17,
  mid = 18,
  down = 19,
  compass = 20,
  airspeed = 21,
  kts = 22,
  vert = 23,
  speed = 24,
  fpm = 25,
  altitude = 26,
  feet = 27,
  clock = 28,
  brake = 29,
  set = 30,
  rel = 31,
};
inline constexpr int flightLabelCount = static_cast<int>(PanelLabel::brake);
inline constexpr int departureLabelCount = static_cast<int>(PanelLabel::rel) + 1;

// The fixed tables, filled by each phase's start-up and constant afterwards.
struct Tables {
  std::array<std::string, departureLabelCount> panelLabels;
  std::array<std::string, 26> spacePad;

  // Runway view of the departure, indexed by row offset k = row - 10.
  std::array<float, 14> stripeStartCol{};
  std::array<float, 14> stripeWidth{};
  std::array<float, 14> edgeLeftCol{};
  std::array<float, 14> edgeSpan{};

  std::array<NavStation, 16> navStations{};
  WindsAloft winds;
  std::array<std::string, 4> runwayPic;
};

}  // namespace flightsim
