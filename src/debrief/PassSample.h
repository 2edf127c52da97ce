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

// The numbers a sample copies from the flight's record as they stand, under
// their own names there; latitude is in degrees north, longitude west.
#define FLIGHTSIM_SAMPLED_NUMBERS(X) \
  X(clockSec)                        \
  X(latitude)                        \
  X(longitude)                       \
  X(altitude)                        \
  X(airspeed)                        \
  X(heading)                         \
  X(groundTrack)                     \
  X(groundSpeed)                     \
  X(vertSpeed)                       \
  X(fuelLbs)                         \
  X(thrustLever)                     \
  X(pitch)                           \
  X(rudder)                          \
  X(vorFreq)                         \
  X(vorRadial)                       \
  X(dmeDist)                         \
  X(locNeedle)                       \
  X(gsNeedle)

// The run's state at one key read of the game, as the panel shows it then.
// Values a phase does not drive are kept as the game holds them; the writers
// decide what to show of them.
struct PassSample {
  std::int32_t pass = 0;  // key reads from 1 at the first departure pass
  PassPhase phase = PassPhase::departure;
  bool flapsDown = false;
  bool wheelsDown = false;
  bool onGround = false;  // on the approach, from the first contact on
#define FLIGHTSIM_FIELD(name) float name = 0;
  FLIGHTSIM_SAMPLED_NUMBERS(FLIGHTSIM_FIELD)
#undef FLIGHTSIM_FIELD
  // The departure: feet along the runway from the start of the roll and off
  // its centre line. The approach: feet from the glide-path origin along the
  // final course and off the extended centre line. Right is positive.
  float along = 0;
  float across = 0;
};

// The moments of a flight a pilot looks for, in the order a whole flight
// meets them.
enum class FlightMark : std::uint8_t {
  brakesReleased,
  liftOff,
  climbOutDone,  // wheels and flaps up in the climb-out
  enRoute,       // the first pass of the flight phase
  vorTuned,      // each new frequency on the receiver before the capture
  gate,
  capture,
  thousandFeet,  // on the approach, the first pass at or below 1,000 ft
  fiveHundredFeet,
  flare,
  touchdown,
  stopped,
};

// "BRAKES RELEASED", "LIFT-OFF", ... as the replay's row names them.
std::string_view markName(FlightMark mark);

struct MarkedPass {
  std::int32_t pass = 0;
  FlightMark mark = FlightMark::brakesReleased;
  bool operator==(const MarkedPass&) const = default;
};

// Everything the debrief draws of one run.
struct FlightRecord {
  std::vector<PassSample> passes;
  // The state the run ended with (the report's numbers), taken after the
  // last pass; its pass is the pass that ended the run.
  std::optional<PassSample> end;
  std::optional<Ending> ending;
  // The marks, in the order of their passes.
  std::vector<MarkedPass> marks;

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
