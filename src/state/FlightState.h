#pragma once

#include <array>
#include <string>

namespace flightsim {

// fuelPct is fuelLbs in these: a full load of 312,000 pounds is 100.
inline constexpr float fuelLbsPerPercent = 3120;

// Indices of the ten flight flags; 8 and 9 exist but are never set.
enum class Flag : int {
  steadyLeg = 0,
  gateHeld = 1,
  approachMode = 2,
  autoRadial = 3,
  reverseLatched = 4,
  missedApproach = 5,
  flareStarted = 6,
  onGround = 7,
};

// The aircraft and simulation record. Every number is single precision, also
// where it only ever holds whole numbers (rows, columns, flags, codes).
struct FlightState {
  // Shared by both phases.
  float fuelLbs = 0;
  float fuelPct = 0;
  float heading = 0;
  float airspeed = 0;
  float vertSpeed = 0;
  float altitude = 0;
  float vhfFreq = 0;
  float thrustLever = 0;
  float pitch = 0;
  float pitchRow = 0;
  float flapsRow = 0;
  float gearRow = 0;
  float clockSec = 0;
  float clockStep = 0;
  float prevClockSec = 0;
  float dt = 0;

  // Controls and dynamics.
  float rudder = 0;
  float rudderCol = 0;
  float turnStep = 0;

  // Wind triangle.
  float groundTrack = 0;
  float groundSpeed = 0;

  // Dead reckoning and the Omega readout.
  float latitude = 0;
  float longitude = 0;
  float drLat = 0;
  float drLong = 0;
  float legStartLat = 0;
  float legStartLong = 0;
  float legStartTime = 0;
  float prevAirspeed = 0;
  float prevPitch = 0;
  float prevHeading = 0;
  float prevAltitude = 0;
  float omegaLatDeg = 0;
  float omegaLatMin = 0;
  float omegaLongDeg = 0;
  float omegaLongMin = 0;

  // VOR/DME receiver and approach gate.
  float vorFreq = 0;
  float vorRadial = 0;
  std::string vorFlag;
  float vorNeedleCol = 0;
  float dmeDist = 0;
  float gateRadial = 0;
  float finalCourse = 0;
  float markerLamp = 0;

  // ILS approach in the runway frame.
  float crossWind = 0;
  float rwyAlong = 0;
  float rwyCross = 0;
  float locNeedle = 0;
  float gsNeedle = 0;
  float runwayInSight = 0;
  float planeCol = 0;
  float reverseSpeedFps = 0;

  // Panel memory.
  float locNeedlePrev = 0;
  float gsNeedlePrev = 0;
  std::string stallLightAttr;

  // Touchdown.
  float flareAltitude = 0;
  float touchdownAlong = 0;
  float touchdownCross = 0;
  float outcome = 0;

  std::array<float, 10> flags{};

  float& flag(Flag f) { return flags[static_cast<int>(f)]; }
  float flag(Flag f) const { return flags[static_cast<int>(f)]; }
  bool is(Flag f) const { return flag(f) == 1; }
};

}  // namespace flightsim
