// The debrief of the longest landing of the tests: the CSV table and the SVG
// picture from its passes. Well under a second is the aim.
#include <benchmark/benchmark.h>

#include "debrief/CsvTable.h"
#include "debrief/DebriefSvg.h"
#include "debrief/PassCollector.h"
#include "program/Program.h"
#include "recorder/FlightFixtures.h"
#include "recorder/FlightReader.h"
#include "replay/FlightParts.h"
#include "replay/QuietConsole.h"
#include "replay/ReplayConsole.h"
#include "support/DebriefFlight.h"
#include "support/FakeConsole.h"

namespace {

using namespace flightsim;

const debrief::FlightRecord& longestLanding() {
  static const debrief::FlightRecord longest = [] {
    debrief::FlightRecord best;
    for (const int station : {0, 2, 5, 7, 8, 15}) {
      testing::DebriefFlight f = testing::flyForDebrief(station, 3);
      if (f.record.passes.size() > best.passes.size()) best = std::move(f.record);
    }
    return best;
  }();
  return longest;
}

void BM_DebriefBothOutputs(benchmark::State& state) {
  const debrief::FlightRecord& r = longestLanding();
  const debrief::DebriefInfo info{3, "2024-06-01 10:00", "YOU MADE IT"};
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string csv = debrief::csvText(r);
    const std::string svg = debrief::svgText(r, info);
    bytes = csv.size() + svg.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["passes"] = static_cast<double>(r.passes.size());
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DebriefBothOutputs)->Unit(benchmark::kMillisecond);

// The whole debrief of the longest landing from its flight file, as
// `flightsim --debrief` does it: the file read, the flight re-flown without
// a terminal, both outputs written.
void BM_DebriefFromFlightFile(benchmark::State& state) {
  testing::TempDir dir;
  std::filesystem::path longest;
  std::uint64_t passes = 0;
  for (const int station : {0, 2, 5, 7, 8, 15}) {
    testing::DebriefPlan plan;
    plan.approach = testing::stationFrequency(station);
    testing::FakeConsole con;
    con.captureBytes = false;
    const auto path = dir / ("landing" + std::to_string(station) + ".flight");
    testing::recordPilotFlight(plan, 3, con, path);
    if (static_cast<std::uint64_t>(con.reads) > passes) {
      passes = static_cast<std::uint64_t>(con.reads);
      longest = path;
    }
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    const ReadResult read = readFlightFile(longest, {"1.0.0"});
    const Flight& flight = *read.flight;
    QuietConsole quiet;
    FlightParts parts(flight);
    ReplayConsole replay(quiet, quiet.screen(), ReplayConsole::After::stop);
    parts.addTo(replay);
    debrief::PassCollector collector(replay, static_cast<std::size_t>(parts.file().lastPass()) + 1);
    SeededRandom random(flight.header.seed);
    auto sim = std::make_unique<Sim>(collector, random);
    collector.attach(*sim);
    const debrief::FlightRecord r = collector.finish(runProgram(*sim));
    const std::string csv = debrief::csvText(r);
    const std::string svg = debrief::svgText(r, {3, "2024-06-01 10:00", "YOU MADE IT"});
    testing::writeFile(dir / "out.csv", csv);
    testing::writeFile(dir / "out.svg", svg);
    bytes = csv.size() + svg.size();
  }
  state.counters["passes"] = static_cast<double>(passes);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DebriefFromFlightFile)->Unit(benchmark::kMillisecond);

// What the collector adds to a key read of the game: one sample, taken
// without allocating.
void BM_TakeSample(benchmark::State& state) {
  testing::FakeConsole con;
  con.captureBytes = false;
  SeededRandom rnd(1);
  Sim sim(con, rnd);
  int pass = 0;
  for (auto _ : state) benchmark::DoNotOptimize(debrief::takeSample(sim, ++pass));
}
BENCHMARK(BM_TakeSample);

}  // namespace
