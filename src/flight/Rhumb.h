#pragma once

namespace flightsim {

// Degrees north and degrees west.
struct Position {
  float lat;
  float lon;
};

// The position reached by running distance nautical miles on a true course
// (0 to 360) along a rhumb line, by mid-latitude sailing.
Position rhumbStep(float fromLat, float fromLong, float course, float distance);

// Meridional parts of a latitude on the Clarke 1866 spheroid, in minutes.
float meridionalParts(float lat);

struct CourseDistance {
  float course;    // degrees true, 0 to 360 inclusive
  float distance;  // nautical miles
};

// Mercator sailing from A to B: identical positions give 270 and 0, B due
// north on the same meridian gives 360.
CourseDistance courseAndDistance(float latA, float longA, float latB, float longB);

}  // namespace flightsim
