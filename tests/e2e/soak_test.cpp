#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <random>

#include "program/Program.h"
#include "support/CheckingConsole.h"
#include "support/FlightPilot.h"
#include "support/StateCheck.h"

namespace flightsim {
namespace {

const char* const kKeys[] = {"F", "f", "S", "s", "4", "6", "5", "8", "2", "W", "w",
                             "V", "v", "R", "r", "L", "l", "A", "a", "Q", "q", "M",
                             "m", "0", "B", "b", "x", "9", "!", "",  "",  ""};
const char* const kAnswers[] = {"115.9\r",
                                "112.8\r",
                                "9999999\r",
                                "-999\r",
                                "-0\r",
                                "0\r",
                                ".\r",
                                "\r\x1b",
                                "abc\x1b",
                                "1e30\r",
                                "\x7f\x7f"
                                "12\r",
                                "-.5\r",
                                "3.40282\r",
                                "\x1b",
                                "+.\r1\r"};

TEST(Soak, RandomKeysAndAnswersKeepTheStateFiniteAndTheDrawingOnScreen) {
  long target = 1000000;
  if (const char* env = std::getenv("FLIGHTSIM_SOAK_PASSES")) target = std::atol(env);
  std::mt19937 gen(20261222);
  std::map<std::pair<int, int>, int> endings;
  long passes = 0;
  int runs = 0;
  while (passes < target) {
    ++runs;
    testing::CheckingConsole con;
    con.captureBytes = false;
    SeededRandom rnd(gen());
    Sim sim(con, rnd);
    // The pilot flies first, for a stretch or up to the capture of the
    // approach, so that random keys reach every phase; after that a share
    // of the keys, different from run to run, is random.
    testing::FlightPlan plan;
    plan.station = std::array{0, 2, 5, 7, 8, 15}[gen() % 6];
    testing::FlightPilot pilot(sim, con, plan);
    const bool untilCapture = gen() % 2 == 0;
    const int pilotPasses = static_cast<int>(gen() % 1500);
    const unsigned randomShare = 5 + gen() % 60;
    std::string failure;
    con.keySource = [&]() -> std::string {
      ++passes;
      if (con.reads > 30000) con.interruptWith = 124;
      if (failure.empty()) {
        if (std::string bad = testing::firstNonFinite(sim); !bad.empty())
          failure = "not finite: " + bad;
        else if (!con.fault.empty())
          failure = con.fault;
      }
      std::string pilotKey = pilot.nextKey();
      const bool pilotOnly =
          untilCapture ? !sim.fs.is(Flag::approachMode) : con.reads < pilotPasses;
      if (pilotOnly || gen() % 100 >= randomShare) return pilotKey;
      con.answers.clear();
      for (unsigned i = gen() % 3; i > 0; --i) con.answers.push_back(kAnswers[gen() % 15]);
      return kKeys[gen() % std::size(kKeys)];
    };
    const Ending e = runProgram(sim);
    if (failure.empty() && !con.fault.empty()) failure = con.fault;
    if (failure.empty()) failure = testing::firstNonFinite(sim);
    ASSERT_EQ(failure, "") << "run " << runs << " after " << con.reads << " passes";
    ++endings[{static_cast<int>(e.kind), e.code}];
  }
  // The random runs reach many different ends, not one over and over.
  std::string seen;
  for (const auto& [k, n] : endings)
    seen +=
        std::to_string(k.first) + "/" + std::to_string(k.second) + ":" + std::to_string(n) + " ";
  if (runs >= 200) {
    EXPECT_GE(endings.size(), 8u) << runs << " runs: " << seen;
  }
  std::cout << runs << " runs, " << passes << " passes; endings (kind/code:runs) " << seen << "\n";
}

}  // namespace
}  // namespace flightsim
