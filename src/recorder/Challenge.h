#pragma once

#include <cstdint>

#include "recorder/FlightFormat.h"

namespace flightsim {

// The daily challenge: one seed a day, the same for every player, derived
// from the day alone (days since 1970-01-01, UTC), so that friends fly the
// same weather and can compare their scores.
std::uint64_t challengeSeed(std::int64_t utcDay);

// The seed of the UTC day of an instant (seconds since 1970, UTC).
std::uint64_t challengeSeedAt(std::int64_t epochSeconds);

// A flight from the briefing with the seed of the UTC day it began on: a
// challenge flight, an ordinary flight file otherwise.
bool isChallengeFlight(const FlightHeader& header);

}  // namespace flightsim
