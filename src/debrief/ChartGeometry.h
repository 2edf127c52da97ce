#pragma once

#include "flight/Approach.h"
#include "flight/FlightStart.h"
#include "flight/Rhumb.h"
#include "state/Runway.h"

namespace flightsim::debrief {

// Feet per nautical mile as the runway frame counts them.
inline constexpr float feetPerMile = approachFpsPerKnot * 3600;

// A point of the Mercator chart, in minutes of arc: x grows east (the
// longitude west, negated), y north (the meridional parts of the latitude).
struct ChartPoint {
  float x = 0;
  float y = 0;
};
ChartPoint mercator(float lat, float longWest);
inline ChartPoint mercator(Position p) {
  return mercator(p.lat, p.lon);
}

// A flat frame of feet laid on the chart at an origin, along a course.
struct FeetFrame {
  Position origin{};
  float course = 0;
};

// The point forward feet along the frame's course and right feet to its
// right, reached by a rhumb line from the origin.
Position offsetPosition(const FeetFrame& frame, float forward, float right);

// The approach's runway frame. Whatever the aircraft's exact place in the
// gate, the game starts the approach on the centre line 36,481 feet before
// the glide-path origin; the chart therefore puts that point where the
// en-route position stood at the capture, and the origin 36,481 feet further
// on along the final course.
FeetFrame approachFrame(float captureLat, float captureLong, float finalCourse);
// A point of the runway frame: feet before the origin, feet right of the
// centre line.
Position approachPosition(const FeetFrame& frame, float along, float across);

// The departure runway: the game gives it no place on the earth (the roll is
// counted in feet, the climb-out not at all, and the flight phase begins at
// its fixed start point). The chart lays it on heading 075 with its far end
// at the flight's start point; the frame's origin is the start of the roll.
FeetFrame departureFrame();
Position departurePosition(const FeetFrame& frame, float along, float across);

// The approach gate of a station: the stretch of its gate radial from 10 to
// 12 miles out.
struct GateStretch {
  Position inner{};
  Position outer{};
};
GateStretch gateStretch(float stationLat, float stationLong, float gateRadial);

}  // namespace flightsim::debrief
