#include "autopilot/Approaches.h"

#include "autopilot/Navigation.h"
#include "flight/NavDatabase.h"
#include "state/Tables.h"

namespace flightsim::autopilot {

std::optional<ApproachChart> approachFor(float freq) {
  Tables tables;
  fillNavStations(tables);
  for (const NavStation& st : tables.navStations) {
    if (st.navFreq != freq) continue;
    if (st.navCourseA == 0 && st.navCourseB == 0) return std::nullopt;
    ApproachChart c;
    c.freq = st.navFreq;
    c.gateRadial = st.navCourseA;
    c.finalCourse = st.navCourseB;
    c.station = {st.navLat, st.navLong};
    c.gate = rhumbStep(st.navLat, st.navLong, c.gateRadial, 11);
    // Joining from the left of the final course, so the turn at the gate is
    // to the right.
    c.interceptHeading = wrap360(c.finalCourse - interceptAngle);
    c.entry = rhumbStep(c.gate.lat, c.gate.lon, wrap360(c.interceptHeading + 180), entryDistance);
    return c;
  }
  return std::nullopt;
}

const std::array<float, 6>& approachFrequencies() {
  static constexpr std::array<float, 6> freqs{115.9f, 112.7f, 112.2f, 115.5f, 116.4f, 112.8f};
  return freqs;
}

}  // namespace flightsim::autopilot
