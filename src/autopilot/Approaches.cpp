#include "autopilot/Approaches.h"

#include "autopilot/Navigation.h"
#include "flight/NavDatabase.h"

namespace flightsim::autopilot {

std::optional<ApproachChart> approachFor(float freq) {
  for (const NavStation& st : approachStations) {
    if (st.navFreq != freq) continue;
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

const std::array<float, approachStations.size()>& approachFrequencies() {
  static constexpr auto freqs = [] {
    std::array<float, approachStations.size()> f{};
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = approachStations[i].navFreq;
    return f;
  }();
  return freqs;
}

}  // namespace flightsim::autopilot
