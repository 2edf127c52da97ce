#include "flight/Rhumb.h"

#include <cmath>

#include "flight/Winds.h"
#include "maths/Maths.h"

namespace flightsim {

namespace {

// About the cosine of 89 deg 59 min, the latitude where meridionalParts also
// stops. Dividing by a smaller cosine (at or past the pole, where the model
// has no meaning) would throw the longitude out without bound.
constexpr float minLatitudeCos = 2.9e-4f;

float latitudeCos(float radians) {
  const float c = maths::cos(radians);
  return std::fabs(c) < minLatitudeCos ? std::copysign(minLatitudeCos, c) : c;
}

}  // namespace

Position rhumbStep(float fromLat, float fromLong, float course, float distance) {
  // The angle from the meridian and the directions of motion.
  float angle;
  bool north;
  bool east;
  if (course == 0.0f) {
    angle = 0.0f;
    north = true;
    east = true;
  } else if (course > 0.0f && course <= 90.0f) {
    angle = course;
    north = true;
    east = true;
  } else if (course > 90.0f && course <= 180.0f) {
    angle = 180.0f - course;
    north = false;
    east = true;
  } else if (course > 180.0f && course <= 270.0f) {
    angle = course - 180.0f;
    north = false;
    east = false;
  } else {
    angle = 360.0f - course;
    north = true;
    east = false;
  }

  float toLat;
  float dLong;
  if (angle <= 89.5f) {
    const float dLat = maths::cos(angle / degPerRad) * distance / 60.0f;
    toLat = north ? fromLat + dLat : std::fabs(fromLat - dLat);
    dLong = maths::sin(angle / degPerRad) / latitudeCos(((fromLat + toLat) / degPerRad) * 0.5f) *
            distance;
  } else {
    // Within half a degree of east or west: run along the parallel.
    toLat = fromLat;
    dLong = distance / latitudeCos(fromLat / degPerRad);
  }
  dLong = dLong / 60.0f;
  // Longitudes are west, so moving east decreases them.
  const float toLong = east ? std::fabs(fromLong - dLong) : fromLong + dLong;
  return {toLat, toLong};
}

float meridionalParts(float lat) {
  if (lat == 0.0f) lat = 0.01666667f;
  if (lat > 89.98333f) lat = 89.98333f;
  // The mirror clamp keeps the logarithm finite south of the system's area.
  if (lat < -89.98333f) lat = -89.98333f;
  const float s = maths::sin(lat / degPerRad);
  const float s2 = s * s;
  const float s3 = s * s2;
  const float t1 =
      7915.7045f * (maths::log(maths::tan((lat * 0.5f + 45.0f) / degPerRad)) / maths::log(10.0f));
  return t1 - 23.268932f * s - 0.0525f * s3 - 0.000213f * s2 * s3;
}

CourseDistance courseAndDistance(float latA, float longA, float latB, float longB) {
  const float dLat = std::fabs(latB - latA);
  const bool north = latB >= latA;
  const float dLong = std::fabs(longB - longA);
  const bool west = longB >= longA;
  const float dmp = std::fabs(meridionalParts(latB) - meridionalParts(latA));

  float angle = 90.0f;
  float dist = 0.0f;
  bool steep = false;
  if (dmp != 0.0f) {
    const float t = dLong / dmp * 60.0f;
    // 114.59 is the tangent of 89.5 degrees; beyond it the course counts as
    // east-west and the cosine below stays bounded away from 0.
    if (t <= 114.59f) {
      angle = maths::atan(t) * degPerRad;
      dist = dLat / maths::cos(angle / degPerRad);
      steep = true;
    }
  }
  if (!steep) {
    angle = 90.0f;
    dist = maths::cos(latA / degPerRad) * dLong;
  }
  dist = dist * 60.0f;

  float course;
  if (north) {
    course = west ? 360.0f - angle : angle;
  } else {
    course = west ? angle + 180.0f : 180.0f - angle;
  }
  return {course, dist};
}

}  // namespace flightsim
