#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "state/Ending.h"

namespace flightsim::debrief {

enum class PassPhase : std::uint8_t { departure, enRoute, approach };

// "departure", "en route", "approach".
std::string_view phaseWord(PassPhase phase);

// The run's state at one key read of the game, as the panel shows it then.
// Values a phase does not drive are kept as the game holds them; the writers
// decide what to show of them.
struct PassSample {
  std::int32_t pass = 0;  // key reads from 1 at the first departure pass
  PassPhase phase = PassPhase::departure;
  bool flapsDown = false;
  bool wheelsDown = false;
  bool onGround = false;  // on the approach, from the first contact on
  float clockSec = 0;
  float latitude = 0;   // degrees north
  float longitude = 0;  // degrees west
  float altitude = 0;
  float airspeed = 0;
  float heading = 0;
  float groundTrack = 0;
  float groundSpeed = 0;
  float vertSpeed = 0;
  float fuelLbs = 0;
  float thrustLever = 0;
  float pitch = 0;
  float rudder = 0;
  float vorFreq = 0;
  float vorRadial = 0;
  float dmeDist = 0;
  float locNeedle = 0;
  float gsNeedle = 0;
  // The departure: feet along the runway from the start of the roll and off
  // its centre line. The approach: feet from the glide-path origin along the
  // final course and off the extended centre line. Right is positive.
  float along = 0;
  float across = 0;
};

// Everything the debrief draws of one run.
struct FlightRecord {
  std::vector<PassSample> passes;
  // The state the run ended with (the report's numbers), taken after the
  // last pass; its pass is the pass that ended the run.
  std::optional<PassSample> end;
  std::optional<Ending> ending;

  // The approach, once captured: where the en-route position stood at the
  // capture, the final course of the station that gave it, its frequency,
  // and the first pass in approach mode.
  bool captured = false;
  float captureLat = 0;
  float captureLong = 0;
  float finalCourse = 0;
  float approachFreq = 0;
  std::int32_t capturePass = 0;

  // The first contact, as the report gives it (feet from the threshold,
  // positive short of it; feet off the centre line, positive right).
  bool touchedDown = false;
  float touchdownAlong = 0;
  float touchdownCross = 0;
};

}  // namespace flightsim::debrief
