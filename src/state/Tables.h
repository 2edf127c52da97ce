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

// The fixed tables, filled by each phase's start-up and constant afterwards.
struct Tables {
  std::array<std::string, 32> panelLabels;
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
