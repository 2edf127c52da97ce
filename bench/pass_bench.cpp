// The cost of one pass of each phase, with its byte stream fed through the
// emulated console, as the curses host does before it draws.
#include <benchmark/benchmark.h>

#include "departure/DepartureLoop.h"
#include "departure/DepartureStart.h"
#include "flight/FlightLoop.h"
#include "flight/FlightStart.h"
#include "support/FakeConsole.h"

namespace {

using namespace flightsim;

// A departure pass with the brakes set: the panel refresh and the fuel step.
void BM_DeparturePass(benchmark::State& state) {
  testing::FakeConsole con;
  con.captureBytes = false;
  SeededRandom rnd(1);
  Sim sim(con, rnd);
  departureStartUp(sim);
  for (auto _ : state) {
    const DeparturePass next = runDeparturePass(sim, false);
    benchmark::DoNotOptimize(next);
  }
}
BENCHMARK(BM_DeparturePass);

// A rolling pass: the runway view, the refresh and the roll step. The run is
// set back to the start of the roll whenever it nears the end of the runway.
void BM_DepartureRollPass(benchmark::State& state) {
  testing::FakeConsole con;
  con.captureBytes = false;
  SeededRandom rnd(1);
  Sim sim(con, rnd);
  departureStartUp(sim);
  decodeDepartureKey(sim.fs, sim.dep, "b");
  runDeparturePass(sim, true);
  const Sim start = sim;
  for (auto _ : state) {
    if (sim.dep.rollDistFt > 9000) {
      state.PauseTiming();
      sim.fs = start.fs;
      sim.dep = start.dep;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(runDeparturePass(sim, true));
  }
}
BENCHMARK(BM_DepartureRollPass);

// An en-route pass: refresh, key, dynamics, dead reckoning and the receiver
// tuned to a station, level at low altitude.
void BM_FlightPass(benchmark::State& state) {
  testing::FakeConsole con;
  con.captureBytes = false;
  SeededRandom rnd(1);
  Sim sim(con, rnd);
  flightStartUp(sim);
  decodeFlightKey(sim, "0");
  sim.fs.vorFreq = 115.9f;
  for (auto _ : state) benchmark::DoNotOptimize(runFlightPass(sim));
}
BENCHMARK(BM_FlightPass);

}  // namespace
