#include "flight/Winds.h"

#include <cmath>

#include "maths/Maths.h"

namespace flightsim {

Wind windForAltitude(const WindsAloft& winds, float altitude) {
  float band = std::floor(altitude / 4000.0f);
  if (band >= 10.0f) band = 10.0f;
  // Altitude is clamped at 0, but an index must never leave the table.
  if (!(band >= 0.0f)) band = 0.0f;
  const auto i = static_cast<std::size_t>(band);
  return {winds.windDir[i], winds.windSpeed[i]};
}

Components polarToComponents(float angle, float magnitude) {
  // Reduce to an acute angle from the east-west axis; a boundary value
  // belongs to the lower quadrant.
  int quadrant;
  float acute;
  if (angle <= 90.0f) {
    quadrant = 1;
    acute = 90.0f - angle;
  } else if (angle <= 180.0f) {
    quadrant = 2;
    acute = angle - 90.0f;
  } else if (angle <= 270.0f) {
    quadrant = 3;
    acute = 270.0f - angle;
  } else {
    quadrant = 4;
    acute = angle - 270.0f;
  }
  float east = maths::cos(acute / degPerRad) * magnitude;
  float north = maths::sin(acute / degPerRad) * magnitude;
  if (quadrant == 2) {
    north = -north;
  } else if (quadrant == 3) {
    east = -east;
    north = -north;
  } else if (quadrant == 4) {
    east = -east;
  }
  return {east, north};
}

Polar componentsToPolar(float east, float north) {
  const float magnitude = std::sqrt(east * east + north * north);
  int quadrant;
  if (east > 0.0f) {
    quadrant = north <= 0.0f ? 2 : 1;
  } else {
    quadrant = north <= 0.0f ? 3 : 4;
  }
  // The exact-zero test is the only guard the division needs.
  const float acute = east == 0.0f ? 90.0f : maths::atan(std::fabs(north / east)) * degPerRad;
  float angle;
  switch (quadrant) {
    case 1:
      angle = 90.0f - acute;
      break;
    case 2:
      angle = 90.0f + acute;
      break;
    case 3:
      angle = 270.0f - acute;
      break;
    default:
      angle = 270.0f + acute;
      break;
  }
  return {angle, magnitude};
}

Polar groundVector(const WindsAloft& winds, float heading, float airspeed, float pitch,
                   float altitude) {
  const float horizontalAirspeed = airspeed * maths::cos(std::fabs(pitch) / degPerRad);
  const Components air = polarToComponents(heading, horizontalAirspeed);
  const Wind wind = windForAltitude(winds, altitude);
  // The table gives where the wind comes from; the vector points where it goes.
  float dirTo = wind.dir + 180.0f;
  if (dirTo >= 360.0f) dirTo = dirTo - 360.0f;
  const Components blow = polarToComponents(dirTo, wind.speed);
  return componentsToPolar(air.east + blow.east, air.north + blow.north);
}

void groundVector(FlightState& fs, const WindsAloft& winds, float heading, float airspeed,
                  float pitch, float altitude) {
  const Polar ground = groundVector(winds, heading, airspeed, pitch, altitude);
  fs.groundTrack = ground.angle;
  fs.groundSpeed = ground.magnitude;
}

}  // namespace flightsim
