/*
 * Makes the flights that the debrief tests work on. flyForDebrief() flies a plan with the
 * autopilot while recording it, flies it again from the file and expects the same ending, samples
 * and last screen; recordPilotFlight() does only the recording and reflyUnseen() only the flight
 * from recorded parts. Where a PassCollector is used, it is attached to the Sim before
 * runProgram() and finished with the ending afterwards.
 */
#include "support/DebriefFlight.h"

#include <gtest/gtest.h>

#include "debrief/CsvTable.h"
#include "debrief/PassCollector.h"
#include "flight/NavDatabase.h"
#include "program/Program.h"
#include "recorder/FlightFixtures.h"
#include "recorder/RecordingConsole.h"
#include "replay/FileKeys.h"
#include "replay/QuietConsole.h"
#include "replay/ReplayConsole.h"
#include "state/RandomSource.h"
#include "support/FlightFile.h"
#include "support/Golden.h"
#include "support/PilotedRun.h"

namespace flightsim::testing {
namespace {

// Shows the screen to the caller at each key read, before the key is given.
class ScreenTap : public FakeConsole {
 public:
  std::function<void(const ScreenModel&)> onPass;
  std::string readKey() override {
    if (onPass) onPass(screen);
    return FakeConsole::readKey();
  }
};

// Returns con itself, so that the limit is set before the seat is built on it.
FakeConsole& limited(FakeConsole& con, const DebriefPlan& plan) {
  con.maxReads = plan.maxPasses;
  return con;
}

}  // namespace

float stationFrequency(int station) {
  Tables t;
  fillNavStations(t);
  // at() throws for a station outside the table; a negative one becomes a huge index and throws
  // too.
  return t.navStations.at(static_cast<std::size_t>(station)).navFreq;
}

Ending recordPilotFlight(const DebriefPlan& plan, std::uint64_t seed, FakeConsole& con,
                         const std::filesystem::path& path) {
  AutopilotSeat seat(limited(con, plan), plan.approach, plan.flight);
  return recordRun(seat.console(), seed, path);
}

DebriefFlight flyForDebrief(const DebriefPlan& plan, std::uint64_t seed,
                            const std::function<void(const ScreenModel&)>& onPass) {
  TempDir dir;
  const std::filesystem::path file = dir / "flight.flight";
  // As flown: the collector the game's console, the recorder below it, the
  // autopilot below that.
  FakeConsole flown;
  flown.captureBytes = false;
  AutopilotSeat seat(limited(flown, plan), plan.approach, plan.flight);
  RecordingConsole rec(seat.console());
  WriterOptions quick;
  quick.syncEachLine = false;
  rec.record(FlightWriter::toFile(file, testHeader(seed), quick));
  debrief::PassCollector asFlown(rec);
  SeededRandom rnd(seed);
  Sim sim(asFlown, rnd);
  // The Sim needs its console when it is built, so the collector and the recorder are given the
  // Sim or its state only now, before the first pass.
  asFlown.attach(sim);
  rec.watch(sim.fs);
  const Ending ending = runProgram(sim);
  // The recording is finished before the file is read back, and a failed write shows here, not
  // just as a difference between the two flights.
  rec.finish(ending);
  EXPECT_EQ(rec.writer().failure(), "");
  const debrief::FlightRecord direct = asFlown.finish(ending);

  // Again from the file, as the debrief flies it.
  const Flight flight = readBack(file);
  ScreenTap tap;
  tap.captureBytes = false;
  tap.onPass = onPass;
  FileKeys keys(flight);
  ReplayConsole replay(tap, tap.screen, ReplayConsole::After::stop);
  replay.addPart(keys);
  debrief::PassCollector collector(replay);
  // The first generator has moved on during the flight; a new one from the same seed gives the
  // same numbers from the start.
  SeededRandom again(seed);
  Sim resim(collector, again);
  collector.attach(resim);
  const Ending reflown = runProgram(resim);
  EXPECT_EQ(reflown, ending);
  DebriefFlight out{collector.finish(reflown), tap.screen};
  // Pass for pass the same flight: every sample the same to the last bit.
  EXPECT_EQ(debrief::csvText(out.record), debrief::csvText(direct));
  EXPECT_EQ(screenDump(out.finalScreen), screenDump(flown.screen));
  return out;
}

DebriefFlight flyForDebrief(int station, std::uint64_t seed,
                            const std::function<void(const ScreenModel&)>& onPass) {
  DebriefPlan plan;
  plan.approach = stationFrequency(station);
  return flyForDebrief(plan, seed, onPass);
}

// The seed comes from the flight's own header and the keys from what parts adds to the replay.
// Nothing is compared here: the caller gets the ending and the record to judge.
Reflown reflyUnseen(const Flight& flight, FlightParts& parts) {
  QuietConsole quiet;
  ReplayConsole replay(quiet, quiet.screen(), ReplayConsole::After::stop);
  parts.addTo(replay);
  debrief::PassCollector collector(replay);
  SeededRandom random(flight.header.seed);
  Sim sim(collector, random);
  collector.attach(sim);
  const Ending ending = runProgram(sim);
  return {ending, collector.finish(ending)};
}

}  // namespace flightsim::testing
