#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "autopilot/Approaches.h"
#include "console/LineInput.h"
#include "program/Program.h"
#include "support/CheckingConsole.h"
#include "support/PilotedRun.h"
#include "support/StateCheck.h"
#include "support/StrangeAnswers.h"

namespace flightsim {
namespace {

const char* const kKeys[] = {"F", "f", "S", "s", "4", "6", "5", "8", "2", "W", "w",
                             "V", "v", "R", "r", "L", "l", "A", "a", "Q", "q", "M",
                             "m", "0", "B", "b", "x", "9", "!", "",  "",  ""};
const std::vector<std::string> kAnswers = testing::answersWithStrangeOnes({"115.9\r", "112.8\r"});

// Between the game and the autopilot: on a share of the passes a random
// key instead of the autopilot's, and at the prompt it opens random typing,
// written through the autopilot's console to the screen below.
class RandomKeys : public Console {
 public:
  RandomKeys(Console& pilot, const ScreenModel& screen, std::mt19937& gen)
      : pilot_(pilot), screen_(screen), gen_(gen) {}

  void write(std::string_view b) override { pilot_.write(b); }
  std::string readKey() override {
    std::string key = pilot_.readKey();
    random_ = takeRandom && takeRandom();
    if (!random_) return key;
    typing_.clear();
    for (unsigned i = gen_() % 3; i > 0; --i) typing_ += kAnswers[gen_() % kAnswers.size()];
    return kKeys[gen_() % std::size(kKeys)];
  }
  std::optional<TypedNumber> readNumber(std::string_view prompt, int maxChars) override {
    if (!random_) return pilot_.readNumber(prompt, maxChars);
    write(prompt);
    LineInput input(screen_.cursorRow(), screen_.cursorColumn(), maxChars);
    std::string echo;
    for (char c : typing_) {
      echo.clear();
      const auto status = input.feed(c, echo);
      write(echo);
      if (status == LineInput::Status::done) return TypedNumber{input.value(), input.text()};
      if (status == LineInput::Status::cancelled) break;
    }
    return std::nullopt;
  }
  void pause(int count) override { pilot_.pause(count); }
  void discardTypeAhead() override { pilot_.discardTypeAhead(); }
  int interruption() const override { return pilot_.interruption(); }

  std::function<bool()> takeRandom;

 private:
  Console& pilot_;
  const ScreenModel& screen_;
  std::mt19937& gen_;
  bool random_ = false;
  std::string typing_;
};

TEST(Soak, RandomKeysAndAnswersKeepTheStateFiniteAndTheDrawingOnScreen) {
  // Under the sanitizers a pass costs ten times as much; a quarter of the
  // passes still takes every phase through many runs. The runs of the first
  // 250000 passes end in 5 different ways, those of a million in 7 (a
  // change to the game's maths moves these: it took the million from 9 to
  // 7); the autopilot alone ends every run the same way.
#ifdef FLIGHTSIM_SANITIZED
  long target = 250000;
  std::size_t leastEndings = 4;
#else
  long target = 1000000;
  std::size_t leastEndings = 6;
#endif
  // More passes fly the same runs and more; fewer fly only the first of
  // them, whose ends are not counted here, so they are not checked.
  if (const char* env = std::getenv("FLIGHTSIM_SOAK_PASSES")) {
    const long asked = std::atol(env);
    if (asked < target) leastEndings = 0;
    target = asked;
  }
  std::mt19937 gen(20261222);
  std::map<std::pair<int, int>, int> endings;
  long passes = 0;
  int runs = 0;
  while (passes < target) {
    ++runs;
    testing::CheckingConsole con;
    con.captureBytes = false;
    con.maxReads = 30000;
    SeededRandom rnd(gen());
    // The autopilot flies first, for a stretch or up to the capture of the
    // approach, so that random keys reach every phase; after that a share
    // of the keys, different from run to run, is random.
    const float approach = autopilot::approachFrequencies()[gen() % 6];
    testing::AutopilotSeat pilot(con, approach);
    RandomKeys keys(pilot.console(), con.screen, gen);
    Sim sim(keys, rnd);
    const bool untilCapture = gen() % 2 == 0;
    const int pilotPasses = static_cast<int>(gen() % 1500);
    const unsigned randomShare = 5 + gen() % 60;
    keys.takeRandom = [&] {
      const bool pilotOnly =
          untilCapture ? !sim.fs.is(Flag::approachMode) : con.reads < pilotPasses;
      return !pilotOnly && gen() % 100 < randomShare;
    };
    std::string failure;
    con.keySource = [&]() -> std::string {
      ++passes;
      if (failure.empty()) {
        if (std::string bad = testing::firstNonFinite(sim); !bad.empty())
          failure = "not finite: " + bad;
        else if (!con.fault.empty())
          failure = con.fault;
      }
      return {};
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
  EXPECT_GE(endings.size(), leastEndings) << runs << " runs: " << seen;
  std::cout << runs << " runs, " << passes << " passes; endings (kind/code:runs) " << seen << "\n";
}

}  // namespace
}  // namespace flightsim
