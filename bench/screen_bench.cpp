// Throughput of the emulated console on the byte streams the game sends.
#include <benchmark/benchmark.h>

#include <string>

#include "departure/DepartureStart.h"
#include "support/FakeConsole.h"
#include "support/PilotedRun.h"
#include "support/ScriptedRandom.h"
#include "terminal/ScreenModel.h"

namespace {

using flightsim::ScreenModel;
using flightsim::Sim;
using flightsim::testing::FakeConsole;
using flightsim::testing::ScriptedRandom;

// Every byte of a whole departure, briefing to hand-over: cursor addressing,
// reverse-video fields, stripes and the horizon sweep.
const std::string& departureStream() {
  static const std::string stream = [] {
    FakeConsole fake;
    ScriptedRandom random{0.75f, {0.6f, 0.3f, 0.9f, 0.1f}};
    flightsim::testing::AutopilotSeat pilot(fake);
    Sim sim{pilot.console(), random};
    flightsim::departureStart(sim);
    return fake.bytes;
  }();
  return stream;
}

// Report-like plain text: full and short lines, each with a line end, so
// that the screen scrolls.
const std::string& plainText() {
  static const std::string stream = [] {
    std::string s;
    for (int i = 0; i < 2000; ++i) {
      s += (i % 3 == 0) ? std::string(80, 'A' + i % 26) : "THE RUNWAY LIGHTS.";
      s += "\r\n";
    }
    return s;
  }();
  return stream;
}

void feedStream(benchmark::State& state, const std::string& stream) {
  ScreenModel screen;
  for (auto _ : state) {
    screen.feed(stream);
    benchmark::DoNotOptimize(screen.cell(12, 40));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(stream.size()));
}

void BM_DeparturePasses(benchmark::State& state) {
  feedStream(state, departureStream());
}
void BM_PlainTextWithLineEnds(benchmark::State& state) {
  feedStream(state, plainText());
}

// The same departure stream fed in the small writes the game makes.
void BM_DepartureInSmallWrites(benchmark::State& state) {
  const std::string& stream = departureStream();
  const std::size_t chunk = static_cast<std::size_t>(state.range(0));
  ScreenModel screen;
  for (auto _ : state) {
    for (std::size_t at = 0; at < stream.size(); at += chunk)
      screen.feed(std::string_view(stream).substr(at, chunk));
    benchmark::DoNotOptimize(screen.cell(12, 40));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(stream.size()));
}

BENCHMARK(BM_DeparturePasses);
BENCHMARK(BM_PlainTextWithLineEnds);
BENCHMARK(BM_DepartureInSmallWrites)->Arg(4)->Arg(64);

}  // namespace
