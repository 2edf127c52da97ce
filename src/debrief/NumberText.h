#pragma once

#include <string>

namespace flightsim::debrief {

// Number text that never depends on the locale.

// The shortest plain decimal that reads back as exactly the same float
// ("1900", "62.64423", "0.0001"), a negative zero as "0"; nothing for a
// value that is not finite.
void appendExact(std::string& out, float value);

// Plain decimal rounded to the given number of decimals, trailing zeros and
// a "-0" dropped ("12.5", "3", "-0.25").
void appendRounded(std::string& out, double value, int decimals);

void appendInt(std::string& out, long long value);
void appendUnsigned(std::string& out, unsigned long long value);

// The simulated time of day as hh:mm:ss, the way the clock readout counts it.
void appendClock(std::string& out, float clockSec);
std::string clockText(float clockSec);

}  // namespace flightsim::debrief
