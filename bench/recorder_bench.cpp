// Flight files: the logbook of a thousand flights, the reading of one long
// flight, and the cost of recording one key (with and without the sync that
// makes it survive a power cut).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "recorder/FlightFixtures.h"
#include "recorder/FlightReader.h"
#include "recorder/FlightWriter.h"
#include "recorder/Logbook.h"

namespace {

using namespace flightsim;

// A flight of `passes` passes with a key on every other one and a frequency
// and radial typed now and then, landed.
std::string flightOf(std::uint64_t seed, std::uint64_t passes) {
  FlightHeader h;
  h.program = "1.0.0";
  h.seed = seed;
  h.date = StartTime{2026,
                     1 + static_cast<int>(seed % 12),
                     1 + static_cast<int>(seed % 28),
                     static_cast<int>(seed % 24),
                     static_cast<int>(seed % 60),
                     0,
                     60};
  std::string t = headerLines(h);
  for (std::uint64_t pass = 1; pass <= passes; pass += 2) {
    if (pass % 200 == 1) {
      t += keyLine(pass, 'V');
      t += answerLine(pass, AnswerKind::frequency, "112.8");
    } else if (pass % 200 == 101) {
      t += keyLine(pass, 'R');
      t += answerLine(pass, AnswerKind::radial, "238");
    } else {
      t += keyLine(pass, "4628FS"[pass % 6]);
    }
  }
  t += captureLine(passes - 100, 112.8f);
  t += touchdownLine(passes, -1234.5f, -3.5f);
  t += clockLine(passes, 31000.5f);
  t += endLine(passes, Ending::outcome(0));
  return t;
}

void BM_Logbook1000Flights(benchmark::State& state) {
  testing::TempDir dir;
  for (std::uint64_t i = 0; i < 1000; ++i)
    testing::writeFile(dir / testing::flightName("f", i), flightOf(i, 800));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const Logbook book = readLogbook(dir.path(), "1.0.0");
    const std::string text = logbookText(book);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["listing_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Logbook1000Flights)->Unit(benchmark::kMillisecond);

void BM_ReadLongFlight(benchmark::State& state) {
  testing::TempDir dir;
  const auto path = dir / "long.flight";
  const std::string text = flightOf(1, 400000);
  testing::writeFile(path, text);
  for (auto _ : state) {
    const ReadResult r = readFlightFile(path, {"1.0.0"});
    benchmark::DoNotOptimize(r.flight->keys.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadLongFlight)->Unit(benchmark::kMillisecond);

// One key recorded: the line checked, written and (arg 1) synced to disk.
void BM_RecordKey(benchmark::State& state) {
  testing::TempDir dir;
  FlightHeader h;
  h.program = "1.0.0";
  int round = 0;
  auto writer = std::make_unique<FlightWriter>();
  std::uint64_t pass = 0;
  for (auto _ : state) {
    if (pass % 100000 == 0) {
      state.PauseTiming();
      *writer = FlightWriter::toFile(dir / testing::flightName("w", round++), h,
                                     WriterOptions{state.range(0) == 1});
      state.ResumeTiming();
    }
    writer->key(++pass, "F");
  }
}
BENCHMARK(BM_RecordKey)->Arg(0)->Arg(1);

}  // namespace
