#pragma once

#include <string>

namespace flightsim {

// A course as the panel, the key card and the charts show one: rounded to
// whole degrees, three digits.
std::string courseText(float course);

}  // namespace flightsim
