#pragma once

#include <array>
#include <optional>

#include "flight/NavDatabase.h"
#include "flight/Rhumb.h"

namespace flightsim::autopilot {

// An approach as a pilot's chart gives it: the station, its gate radial and
// final course, and the points the autopilot plans with.
struct ApproachChart {
  float freq = 0;         // MHz, as typed at "VOR FREQ "
  float gateRadial = 0;   // degrees from the station
  float finalCourse = 0;  // degrees
  Position station{};
  // The middle of the gate: 11 nm out on the gate radial.
  Position gate{};
  // The heading that crosses the gate at an angle to the final course, and
  // the point on that line where the autopilot joins it.
  float interceptHeading = 0;
  Position entry{};
};

// Degrees between the intercept heading and the final course: the turn onto
// the final course across the gate.
inline constexpr float interceptAngle = 11;
// How far before the gate the intercept line is joined, nm.
inline constexpr float entryDistance = 10;

// The approach of the station tuned at freq, or nothing when that station
// has none (or there is no such station). The frequency is compared as the
// receiver does, exactly, in single precision.
std::optional<ApproachChart> approachFor(float freq);

// The frequencies of the stations with an approach, in the order of the
// station table.
const std::array<float, approachStations.size()>& approachFrequencies();

}  // namespace flightsim::autopilot
