#pragma once

#include "state/FlightState.h"
#include "state/Tables.h"

namespace flightsim {

// Degrees per radian of the flight model: 180/pi rounded to six figures, the
// divisor every flight formula uses.
inline constexpr float degPerRad = 57.2958f;

struct Wind {
  float dir;    // degrees, the direction the wind blows from
  float speed;  // knots
};

struct Components {
  float east;
  float north;
};

struct Polar {
  float angle;  // degrees true, 0 to 360
  float magnitude;
};

// The wind of the altitude's 4000-ft band; band 10 from 40,000 ft up.
Wind windForAltitude(const WindsAloft& winds, float altitude);

Components polarToComponents(float angle, float magnitude);
// Due north comes out as 360, the zero vector as 180 with magnitude 0.
Polar componentsToPolar(float east, float north);

// The wind triangle: (track, ground speed) of the air vector plus the wind.
Polar groundVector(const WindsAloft& winds, float heading, float airspeed, float pitch,
                   float altitude);
// The same, stored in groundTrack and groundSpeed.
void groundVector(FlightState& fs, const WindsAloft& winds, float heading, float airspeed,
                  float pitch, float altitude);

}  // namespace flightsim
