#pragma once

#include <string>

#include "sim/Sim.h"
#include "support/FakeConsole.h"
#include "support/TakeoffPilot.h"

namespace flightsim::testing {

// What the pilot does after the hand-over; the defaults fly a clean flight
// to the station's approach and land. The other fields make one mistake.
struct FlightPlan {
  int station = 15;  // a row of the station table with an approach
  float flareAtFeet = 60;
  bool flare = true;
  bool lowerGear = true;
  bool reverse = true;
  // On final, aim this many feet right of the centre line.
  float aimCrossFeet = 0;
  // Before the flare, set this thrust lever and raise the nose to this pitch
  // (a flare that is not at idle keeps the nose up).
  float flareLever = 6;
  float flarePitch = 1;
  // Signal a missed approach at this height on final (below 0: never).
  float missedAtFeet = -1;
  // Dive into the ground en route.
  bool diveEnRoute = false;
};

// A closed-loop test pilot: reads the state on each key read, as a player
// reads the panel, and presses at most one key. Flies the takeoff with a
// TakeoffPilot, then navigates at low level (calm air) to a point before the
// station's approach gate, lines up on the final course, crosses the gate,
// flies the ILS needles with crosswind corrections, flares, lands and stops
// with reverse thrust.
class FlightPilot {
 public:
  FlightPilot(Sim& sim, FakeConsole& console, FlightPlan plan = {}, TakeoffPlan takeoff = {});

  std::string nextKey();

  // Makes the pilot the console's key source; after maxPasses reads the run
  // is interrupted (status 124) so that a lost pilot fails instead of hanging.
  void fly(int maxPasses = 20000);

  // Passes flown in the flight phase, and the first of them in approach mode.
  int flightPasses() const { return flightPasses_; }
  int capturePass() const { return capturePass_; }

 private:
  enum class Leg { toEntry, inbound };

  std::string enRoute();
  std::string onFinal();
  std::string steerTo(float heading);
  std::string press(const char* key) { return key; }

  Sim& sim_;
  FakeConsole& console_;
  FlightPlan plan_;
  TakeoffPilot takeoff_;
  Leg leg_ = Leg::toEntry;
  int flightPasses_ = 0;
  int capturePass_ = -1;
  bool tuned_ = false;
  bool autoRadialAsked_ = false;
  bool flareSet_ = false;
};

}  // namespace flightsim::testing
