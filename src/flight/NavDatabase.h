#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "state/Tables.h"

namespace flightsim {

// The 16 VOR stations; six of them (rows 0, 2, 5, 7, 8, 15) carry an
// approach gate radial and a final course. A flight's start-up copies them
// into its tables; whatever else reads the stations reads them here.
inline constexpr std::array<NavStation, 16> navDatabase{{
    {115.9f, 238, 28, 40.633f, 73.773f},
    {113.8f, 0, 0, 40.202f, 74.495f},
    {112.7f, 240, 30, 42.358f, 70.993f},
    {117.7f, 0, 0, 41.282f, 70.027f},
    {117.8f, 0, 0, 42.743f, 73.802f},
    {112.2f, 90, 217, 46.412f, 84.315f},
    {117.4f, 0, 0, 38.35f, 81.77f},
    {115.5f, 299, 164, 40.917f, 77.993f},
    {116.4f, 166, 42, 42.928f, 78.647f},
    {113.6f, 0, 0, 41.358f, 82.162f},
    {116.9f, 0, 0, 42.967f, 83.742f},
    {117.0f, 0, 0, 44.555f, 88.195f},
    {112.3f, 0, 0, 41.547f, 88.318f},
    {117.9f, 0, 0, 39.495f, 76.978f},
    {115.7f, 0, 0, 42.048f, 83.458f},
    {112.8f, 341, 75, 39.637f, 75.303f},
}};

// A station without an approach has neither a gate radial nor a course.
constexpr bool hasApproach(const NavStation& st) {
  return st.navCourseA != 0 || st.navCourseB != 0;
}

// The stations with an approach, in the order of the table.
inline constexpr auto approachStations = [] {
  constexpr auto count =
      static_cast<std::size_t>(std::count_if(navDatabase.begin(), navDatabase.end(), hasApproach));
  std::array<NavStation, count> list{};
  std::copy_if(navDatabase.begin(), navDatabase.end(), list.begin(), hasApproach);
  return list;
}();

// The approach of --demo and --start when none is asked for: the nearest.
inline constexpr float defaultApproach = 112.8f;
static_assert(std::any_of(approachStations.begin(), approachStations.end(),
                          [](const NavStation& st) { return st.navFreq == defaultApproach; }));

void fillNavStations(Tables& tables);

// The four lines of the runway picture of the final approach.
void fillRunwayPic(Tables& tables);

}  // namespace flightsim
