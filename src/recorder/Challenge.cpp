#include "recorder/Challenge.h"

namespace flightsim {

namespace {

constexpr std::int64_t secondsPerDay = 86400;

// Days since 1970 of an instant, rounded down (before 1970 too).
std::int64_t dayOf(std::int64_t epochSeconds) {
  std::int64_t day = epochSeconds / secondsPerDay;
  if (epochSeconds % secondsPerDay < 0) --day;
  return day;
}

}  // namespace

std::uint64_t challengeSeed(std::int64_t utcDay) {
  // A fixed mixing of the day number, so that neighbouring days have
  // unrelated seeds; it must never change, or old challenges would no
  // longer be recognised.
  std::uint64_t z = static_cast<std::uint64_t>(utcDay) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t challengeSeedAt(std::int64_t epochSeconds) {
  return challengeSeed(dayOf(epochSeconds));
}

bool isChallengeFlight(const FlightHeader& header) {
  return header.start == StartPoint::briefing && header.date &&
         header.seed == challengeSeedAt(header.date->epochSeconds());
}

}  // namespace flightsim
