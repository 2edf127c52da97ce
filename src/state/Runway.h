#pragma once

namespace flightsim {

// The runway of both phases: 10,500 by 200 feet.
inline constexpr float runwayLengthFt = 10500;
inline constexpr float runwayHalfWidthFt = 100;
// The departure runway's heading, degrees.
inline constexpr float runwayHeadingDeg = 75;

// In the approach's runway frame (feet along the final course from the
// glide-path origin, positive before it): the threshold and the far end.
inline constexpr float thresholdAlongFt = 750;
inline constexpr float farEndAlongFt = thresholdAlongFt - runwayLengthFt;  // -9750

}  // namespace flightsim
