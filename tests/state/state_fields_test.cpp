#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <set>
#include <string>

#include "support/FakeConsole.h"
#include "support/StateCheck.h"

namespace flightsim {
namespace {

// The soak's check names any number of either record that stops being
// finite: each field, poisoned alone in a fresh run, is the one it names.
TEST(StateFields, TheFiniteCheckNamesEveryNumberOfBothRecords) {
  testing::FakeConsole con;
  SeededRandom rnd(1);
  const float values[] = {std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  std::set<std::string> named;
  std::size_t poisoned = 0;
  for (const float bad : values) {
#define FLIGHTSIM_POISON(record, name)                     \
  {                                                        \
    Sim sim(con, rnd);                                     \
    EXPECT_EQ(testing::firstNonFinite(sim), "");           \
    sim.record.name = bad;                                 \
    EXPECT_EQ(testing::firstNonFinite(sim), #name) << bad; \
    named.insert(#name);                                   \
    ++poisoned;                                            \
  }
#define FLIGHTSIM_POISON_FS(name) FLIGHTSIM_POISON(fs, name)
#define FLIGHTSIM_POISON_DEP(name) FLIGHTSIM_POISON(dep, name)
    FLIGHTSIM_FLIGHT_STATE_NUMBERS(FLIGHTSIM_POISON_FS)
    FLIGHTSIM_DEPARTURE_STATE_NUMBERS(FLIGHTSIM_POISON_DEP)
#undef FLIGHTSIM_POISON_DEP
#undef FLIGHTSIM_POISON_FS
#undef FLIGHTSIM_POISON
    for (std::size_t i = 0; i < FlightState{}.flags.size(); ++i) {
      Sim sim(con, rnd);
      sim.fs.flags[i] = bad;
      EXPECT_EQ(testing::firstNonFinite(sim), "flags[" + std::to_string(i) + "]") << bad;
    }
  }
  // No two numbers of the records share a name, so a report names one field.
  EXPECT_EQ(named.size() * std::size(values), poisoned);
}

}  // namespace
}  // namespace flightsim
