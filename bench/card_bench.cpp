// The card of the longest landing of the tests: graded from its passes, and
// the whole of `flightsim --card`, the flight file re-flown first.
#include <benchmark/benchmark.h>

#include "card/Card.h"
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

// The file of the longest of the autopilot's landings, recorded in dir.
std::filesystem::path longestLanding(const testing::TempDir& dir) {
  std::filesystem::path longest;
  int passes = 0;
  // Strictly more reads are needed to replace the best so far, so of two equally long landings the
  // earlier station's file is kept.
  for (const int station : {0, 2, 5, 7, 8, 15}) {
    testing::DebriefPlan plan;
    plan.approach = testing::stationFrequency(station);
    testing::FakeConsole con;
    con.captureBytes = false;
    const auto path = dir / ("landing" + std::to_string(station) + ".flight");
    testing::recordPilotFlight(plan, 3, con, path);
    if (con.reads > passes) {
      passes = con.reads;
      longest = path;
    }
  }
  return longest;
}

// The file must hold a readable flight, since the result is dereferenced unchecked. The collector
// stands between the simulator and the replay console and gathers the passes as the program runs.
debrief::FlightRecord reflown(const std::filesystem::path& file) {
  const ReadResult read = readFlightFile(file, {"1.0.0"});
  // A reference into read, which therefore has to outlive the whole run.
  const Flight& flight = *read.flight;
  QuietConsole quiet;
  FlightParts parts(flight);
  ReplayConsole replay(quiet, quiet.screen(), ReplayConsole::After::stop);
  parts.addTo(replay);
  debrief::PassCollector collector(replay, static_cast<std::size_t>(parts.file().lastPass()) + 1);
  // The recorded seed gives the re-flight the same random draws as the flight in the file.
  SeededRandom random(flight.header.seed);
  auto sim = std::make_unique<Sim>(collector, random);
  // The simulator takes the collector as its console, so the two can only be joined once both
  // exist, and before the program runs.
  collector.attach(*sim);
  return collector.finish(runProgram(*sim));
}

// Recording and re-flying happen once, ahead of the loop, so that only the grading and the card's
// text are timed.
void BM_CardFromPasses(benchmark::State& state) {
  testing::TempDir dir;
  const debrief::FlightRecord r = reflown(longestLanding(dir));
  for (auto _ : state) {
    const std::string text = card::cardText(*card::gradeFlight(r));
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["passes"] = static_cast<double>(r.passes.size());
}
BENCHMARK(BM_CardFromPasses)->Unit(benchmark::kMicrosecond);

void BM_CardFromFlightFile(benchmark::State& state) {
  testing::TempDir dir;
  const std::filesystem::path file = longestLanding(dir);
  // Each round reads and re-flies the file again; only the recording is left out of the time.
  for (auto _ : state) {
    const std::string text = card::cardText(*card::gradeFlight(reflown(file)));
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_CardFromFlightFile)->Unit(benchmark::kMillisecond);

}  // namespace
