/*
 * Rounds, then pads with zeros: 7.4 gives "007", 45 gives "045", 359.6 gives "360".
 */
#include "state/CourseText.h"

#include <cmath>

namespace flightsim {

std::string courseText(float course) {
  const long long c = std::llround(course);
  std::string out;
  if (c >= 0 && c < 100) out.push_back('0');
  if (c >= 0 && c < 10) out.push_back('0');
  return out + std::to_string(c);
}

}  // namespace flightsim
