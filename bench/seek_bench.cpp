// Going back in a replay: the file flown again from the start, unseen, to
// the pass asked for and the picture painted. From the end of the longest
// flight (a landing at the farthest approach, 112.2) to its first pass, and
// one pass back from the end, the most a seek flies; both must feel
// instant, well under 50 ms.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/ReplaySession.h"
#include "recorder/FlightFixtures.h"
#include "support/DebriefFlight.h"
#include "support/FakeConsole.h"

namespace {

using namespace flightsim;

void seekFromTheEnd(benchmark::State& state, bool toFirst) {
  testing::TempDir dir;
  testing::DebriefPlan plan;
  plan.approach = 112.2f;
  testing::FakeConsole flown;
  flown.captureBytes = false;
  const auto path = dir / "longest.flight";
  if (testing::recordPilotFlight(plan, 5, flown, path) != Ending::outcome(0)) {
    state.SkipWithError("the longest flight did not land");
    return;
  }
  std::string error;
  const auto loaded = app::loadFlight(path.string(), app::Environment{}, error);
  if (!loaded) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::uint64_t last = loaded->flight.end->pass;
  const std::uint64_t target = toFirst ? 1 : last - 1;
  for (auto _ : state) {
    testing::FakeConsole below;
    below.captureBytes = false;
    app::ReplaySession session(*loaded, below, below.screen, ReplayConsole::After::stop);
    std::chrono::steady_clock::time_point asked;
    bool back = false;
    session.onWatchedPass(
        [&](std::uint64_t pass) -> std::optional<std::uint64_t> {
          if (back && pass == target) {
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
            below.interruptWith = 124;
          }
          return std::nullopt;
        },
        [&](std::uint64_t pass) -> std::optional<std::uint64_t> {
          if (back || pass != last) return std::nullopt;
          back = true;
          asked = std::chrono::steady_clock::now();
          return target;
        });
    benchmark::DoNotOptimize(session.fly());
    if (!back) state.SkipWithError("the end was not reached");
  }
  state.counters["passes"] = static_cast<double>(last);
}

void BM_SeekFromTheEndToTheFirstPass(benchmark::State& state) {
  seekFromTheEnd(state, true);
}
void BM_SeekFromTheEndOnePassBack(benchmark::State& state) {
  seekFromTheEnd(state, false);
}

BENCHMARK(BM_SeekFromTheEndToTheFirstPass)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekFromTheEndOnePassBack)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
