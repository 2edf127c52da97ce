#pragma once

namespace flightsim {

// The lever and marker fields hold the screen row of their marker.

// thrustLever, in both phases: the rows of the thrust scale.
inline constexpr int thrustMax = 1;
inline constexpr int thrustClimb = 4;  // reduced thrust of the climb-out and the flight's start
inline constexpr int thrustIdle = 6;
inline constexpr int thrustReverse = 7;

// pitchRow: the rows of the pitch scale.
inline constexpr int pitchRowUp = 1;
inline constexpr int pitchRowLevel = 2;
inline constexpr int pitchRowDown = 3;

// The pitch-scale row that shows the sign of a pitch.
inline float pitchRowFor(float pitch) {
  if (pitch > 0) return pitchRowUp;
  if (pitch == 0) return pitchRowLevel;
  return pitchRowDown;
}

// flapsRow and gearRow (and the departure's brakeRow): the rows of the
// lever block, which sits lower on the departure's screen. Up is also the
// brake's "SET", down its "REL".
inline constexpr int departureLeverUp = 11;
inline constexpr int departureLeverDown = 13;
inline constexpr int flightLeverUp = 10;
inline constexpr int flightLeverDown = 12;

}  // namespace flightsim
