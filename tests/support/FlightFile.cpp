/*
 * Records runs into flight files, reads them back and flies them again. Recording puts a
 * RecordingConsole between the Sim and the console below it; replaying puts a ReplayConsole there,
 * fed with the parts made from the flight. Both sides seed their random numbers with the seed kept
 * in the header, and the replay's ending and pass count can then be held against the recorded end.
 */
#include "support/FlightFile.h"

#include <gtest/gtest.h>

#include "autopilot/PilotKeys.h"
#include "program/Program.h"
#include "recorder/FlightReader.h"
#include "recorder/FlightWriter.h"
#include "recorder/RecordingConsole.h"
#include "replay/FlightParts.h"
#include "sim/Sim.h"
#include "state/RandomSource.h"

namespace flightsim::testing {

FlightHeader testHeader(std::uint64_t seed) {
  FlightHeader h;
  h.program = FLIGHTSIM_VERSION;  // this program's, so the binary replays it without a warning
  h.seed = seed;
  h.pace = 0;
  return h;
}

Ending recordRun(Console& con, std::uint64_t seed, const std::filesystem::path& path,
                 const std::function<void(Sim&)>& beforeRun,
                 const std::function<void(const Sim&)>& afterRun) {
  RecordingConsole rec(con);
  WriterOptions quick;
  quick.syncEachLine = false;
  rec.record(FlightWriter::toFile(path, testHeader(seed), quick));
  EXPECT_TRUE(rec.writer().recording()) << rec.writer().failure();
  SeededRandom random(seed);
  Sim sim(rec, random);
  // The recorder watches the state inside the Sim, so this has to follow the Sim's construction
  // and come before the run.
  rec.watch(sim.fs);
  if (beforeRun) beforeRun(sim);
  const Ending ending = runProgram(sim);
  rec.finish(ending);
  // Checked a second time because a write can still fail after recording has begun well.
  EXPECT_EQ(rec.writer().failure(), "");
  if (afterRun) afterRun(sim);
  return ending;
}

PracticeRecording recordPracticeFlight(std::uint64_t seed, float freq,
                                       autopilot::PracticePoint point, FakeConsole& host,
                                       const std::filesystem::path& path) {
  const auto chart = autopilot::approachFor(freq);
  EXPECT_TRUE(chart) << "no approach at " << freq;
  // EXPECT_TRUE notes the failure but does not return, so this keeps the empty chart from being
  // dereferenced below.
  if (!chart) return {};
  autopilot::PilotKeys pilot(*chart, {}, autopilot::PilotKeys::practice(point));
  ReplayConsole practice(host, host.screen);
  practice.addPart(pilot);
  RecordingConsole rec(practice);
  FlightHeader header = testHeader(seed);
  header.start = point == autopilot::PracticePoint::gate ? StartPoint::gate : StartPoint::final;
  header.approach = chart->freq;
  WriterOptions quick;
  quick.syncEachLine = false;
  PracticeRecording r;
  // The flight file is made only inside this callback, so a run that never reaches the hand-over
  // leaves handOver empty. The callback holds header, quick, r and rec by reference; they must
  // live until runProgram returns.
  practice.onHandOver([&](const HandOver& h) {
    r.handOver = h;
    rec.recordFromHandOver(FlightWriter::toFile(path, header, quick), h.pass);
    EXPECT_TRUE(rec.writer().recording()) << rec.writer().failure();
  });
  SeededRandom random(seed);
  Sim sim(rec, random);
  rec.watch(sim.fs);
  r.ending = runProgram(sim);
  rec.finish(r.ending);
  EXPECT_EQ(rec.writer().failure(), "");
  return r;
}

Flight readBack(const std::filesystem::path& path) {
  ReadResult r = readFlightFile(path);
  EXPECT_TRUE(r) << r.error;
  // A refused file gives the caller an empty Flight, and the test runs on with its failure noted.
  return r ? std::move(*r.flight) : Flight{};
}

Replayed replayOn(const Flight& flight, FakeConsole& below, ReplayConsole::After after) {
  FlightParts parts(flight);
  ReplayConsole replay(below, below.screen, after);
  parts.addTo(replay);
  SeededRandom random(flight.header.seed);
  Sim sim(replay, random);
  Replayed r;
  r.ending = runProgram(sim);
  r.passes = replay.pass();
  r.handOver = replay.handOver();
  return r;
}

void expectReplaysToItsEnd(const Flight& flight) {
  // A fatal assertion, because flight.end is dereferenced below; it returns from this function
  // only, not from the calling test.
  ASSERT_TRUE(flight.end) << "the flight has no end";
  FakeConsole again;
  again.captureBytes = false;
  const Replayed r = replayOn(flight, again);
  EXPECT_EQ(r.ending, flight.end->ending);
  EXPECT_EQ(r.passes, flight.end->pass);
}

}  // namespace flightsim::testing
