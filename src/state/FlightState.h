#pragma once

#include <array>
#include <cstddef>
#include <iterator>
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

// Every number of the aircraft and simulation record but the flags, in one
// list: the record's fields are declared from it, and whatever must touch
// every number (a check, a copy, a dump) walks it, so a new field cannot be
// missed by any of them. X(name) is applied to each.
#define FLIGHTSIM_FLIGHT_STATE_NUMBERS(X)     \
  /* Shared by both phases. */                \
  X(fuelLbs)                                  \
  X(fuelPct)                                  \
  X(heading)                                  \
  X(airspeed)                                 \
  X(vertSpeed)                                \
  X(altitude)                                 \
  X(vhfFreq)                                  \
  X(thrustLever)                              \
  X(pitch)                                    \
  X(pitchRow)                                 \
  X(flapsRow)                                 \
  X(gearRow)                                  \
  X(clockSec)                                 \
  X(clockStep)                                \
  X(prevClockSec)                             \
  X(dt)                                       \
  /* Controls and dynamics. */                \
  X(rudder)                                   \
  X(rudderCol)                                \
  X(turnStep)                                 \
  /* Wind triangle. */                        \
  X(groundTrack)                              \
  X(groundSpeed)                              \
  /* Dead reckoning and the Omega readout. */ \
  X(latitude)                                 \
  X(longitude)                                \
  X(drLat)                                    \
  X(drLong)                                   \
  X(legStartLat)                              \
  X(legStartLong)                             \
  X(legStartTime)                             \
  X(prevAirspeed)                             \
  X(prevPitch)                                \
  X(prevHeading)                              \
  X(prevAltitude)                             \
  X(omegaLatDeg)                              \
  X(omegaLatMin)                              \
  X(omegaLongDeg)                             \
  X(omegaLongMin)                             \
  /* VOR/DME receiver and approach gate. */   \
  X(vorFreq)                                  \
  X(vorRadial)                                \
  X(vorNeedleCol)                             \
  X(dmeDist)                                  \
  X(gateRadial)                               \
  X(finalCourse)                              \
  X(markerLamp)                               \
  /* ILS approach in the runway frame. */     \
  X(crossWind)                                \
  X(rwyAlong)                                 \
  X(rwyCross)                                 \
  X(locNeedle)                                \
  X(gsNeedle)                                 \
  X(runwayInSight)                            \
  X(planeCol)                                 \
  X(reverseSpeedFps)                          \
  /* Panel memory. */                         \
  X(locNeedlePrev)                            \
  X(gsNeedlePrev)                             \
  /* Touchdown. */                            \
  X(flareAltitude)                            \
  X(touchdownAlong)                           \
  X(touchdownCross)                           \
  X(outcome)

// The aircraft and simulation record. Every number is single precision, also
// where it only ever holds whole numbers (rows, columns, flags, codes).
struct FlightState {
  std::string vorFlag;         // the VOR/DME receiver's flag
  std::string stallLightAttr;  // panel memory: the stall light's last attribute

  std::array<float, 10> flags{};

  float& flag(Flag f) { return flags[static_cast<int>(f)]; }
  float flag(Flag f) const { return flags[static_cast<int>(f)]; }
  bool is(Flag f) const { return flag(f) == 1; }

#define FLIGHTSIM_FIELD(name) float name = 0;
  FLIGHTSIM_FLIGHT_STATE_NUMBERS(FLIGHTSIM_FIELD)
#undef FLIGHTSIM_FIELD
};

// Calls visit(name, number) for every number of the record, the flags last
// as "flags[0]" to "flags[9]".
template <class Visit>
void forEachNumber(const FlightState& fs, Visit&& visit) {
#define FLIGHTSIM_VISIT(name) visit(#name, fs.name);
  FLIGHTSIM_FLIGHT_STATE_NUMBERS(FLIGHTSIM_VISIT)
#undef FLIGHTSIM_VISIT
  static constexpr const char* flagNames[] = {"flags[0]", "flags[1]", "flags[2]", "flags[3]",
                                              "flags[4]", "flags[5]", "flags[6]", "flags[7]",
                                              "flags[8]", "flags[9]"};
  static_assert(std::size(flagNames) == std::tuple_size_v<decltype(FlightState::flags)>);
  for (std::size_t i = 0; i < fs.flags.size(); ++i) visit(flagNames[i], fs.flags[i]);
}

}  // namespace flightsim
