/*
 * Places the approach and departure runways, which are flown in flat feet, on the earth so that
 * the chart can draw them. A frame is built once from an origin and a course, and its points then
 * go through offsetPosition, which turns them into one rhumb step. Mercator projection is a
 * separate, later step.
 */
#include "debrief/ChartGeometry.h"

#include <cmath>

#include "flight/Winds.h"
#include "maths/Maths.h"

namespace flightsim::debrief {

ChartPoint mercator(float lat, float longWest) {
  return {-longWest * 60, meridionalParts(lat)};
}

Position offsetPosition(const FeetFrame& frame, float forward, float right) {
  const float c = frame.course / degPerRad;
  // Rotates the frame's axes to east and north: on course 090, forward is due east and right is
  // due south.
  const float east = forward * maths::sin(c) + right * maths::cos(c);
  const float north = forward * maths::cos(c) - right * maths::sin(c);
  const Polar p = componentsToPolar(east, north);
  return rhumbStep(frame.origin.lat, frame.origin.lon, p.angle, p.magnitude / feetPerMile);
}

FeetFrame approachFrame(float captureLat, float captureLong, float finalCourse) {
  const Position origin =
      rhumbStep(captureLat, captureLong, finalCourse, approachStartAlongFt / feetPerMile);
  return {origin, finalCourse};
}

Position approachPosition(const FeetFrame& frame, float along, float across) {
  // Along counts back from the origin, against the course, hence the minus.
  return offsetPosition(frame, -along, across);
}

FeetFrame departureFrame() {
  // Steps back one runway length, so an along of runwayLengthFt comes out at the flight's start
  // point.
  const Position rollStart = rhumbStep(flightStartLat, flightStartLong, runwayHeadingDeg + 180,
                                       runwayLengthFt / feetPerMile);
  return {rollStart, runwayHeadingDeg};
}

Position departurePosition(const FeetFrame& frame, float along, float across) {
  return offsetPosition(frame, along, across);
}

GateStretch gateStretch(float stationLat, float stationLong, float gateRadial) {
  return {rhumbStep(stationLat, stationLong, gateRadial, 10),
          rhumbStep(stationLat, stationLong, gateRadial, 12)};
}

}  // namespace flightsim::debrief
