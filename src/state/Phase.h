#pragma once

#include <cstdint>

namespace flightsim {

// The two phases of a run. The briefing belongs to the departure; the flight
// begins with its own start-up, after the climb-out or at a practice start.
enum class Phase : std::uint8_t { departure, flight };

// clockStep, the simulated seconds of one pass: the takeoff roll is timed
// finely, the flight in steps that suit its slower changes.
inline constexpr float departureClockStep = 1.2f;
inline constexpr float flightClockStep = 3;

}  // namespace flightsim
