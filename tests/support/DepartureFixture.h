#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "departure/DepartureLoop.h"
#include "departure/DepartureStart.h"
#include "sim/Sim.h"
#include "support/FakeConsole.h"
#include "support/ScriptedRandom.h"

namespace flightsim::testing {

// The departure as its first pass leaves it, on a fake console, with the
// random numbers a test chooses (see ScriptedRandom).
class DepartureFixture : public ::testing::Test {
 protected:
  explicit DepartureFixture(float start, std::initializer_list<float> next = {})
      : random(start, next) {}

  void SetUp() override {
    departureStartUp(sim);
    runDeparturePass(sim, true);
  }

  FakeConsole fake;
  ScriptedRandom random;
  Sim sim{fake, random};
};

}  // namespace flightsim::testing
