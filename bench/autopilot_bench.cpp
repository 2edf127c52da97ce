// The hand-over of a practice start: the autopilot flies from the briefing
// to the point unseen, back to back, and the host gets the picture. The
// farthest approach (112.2, some 550 nm) is the longest such flight.
#include <benchmark/benchmark.h>

#include "autopilot/PilotKeys.h"
#include "support/PilotedRun.h"

namespace {

using namespace flightsim;

void handOver(benchmark::State& state, float freq, autopilot::PracticePoint point) {
  std::uint64_t seed = 0;
  for (auto _ : state) {
    testing::PilotedRun run(++seed, freq, {}, autopilot::PilotKeys::practice(point),
                            ReplayConsole::After::player);
    // The host's first key read is the player's first pass: stop there.
    run.con.keySource = [&run]() -> std::string {
      run.con.interruptWith = 124;
      return {};
    };
    benchmark::DoNotOptimize(run.fly());
    if (!run.pilot.reachedAt()) state.SkipWithError("the practice point was not reached");
  }
}

void BM_HandOverFarthestGate(benchmark::State& state) {
  handOver(state, 112.2f, autopilot::PracticePoint::gate);
}
void BM_HandOverFarthestFinal(benchmark::State& state) {
  handOver(state, 112.2f, autopilot::PracticePoint::final);
}
void BM_HandOverNearestFinal(benchmark::State& state) {
  handOver(state, 112.8f, autopilot::PracticePoint::final);
}

BENCHMARK(BM_HandOverFarthestGate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandOverFarthestFinal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandOverNearestFinal)->Unit(benchmark::kMillisecond);

}  // namespace
