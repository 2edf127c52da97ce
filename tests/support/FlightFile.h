#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "autopilot/Plan.h"
#include "console/Console.h"
#include "recorder/Flight.h"
#include "replay/ReplayConsole.h"
#include "sim/Sim.h"
#include "state/Ending.h"
#include "support/FakeConsole.h"

namespace flightsim::testing {

// The header of a test flight: this seed, from the briefing, undated.
FlightHeader testHeader(std::uint64_t seed);

// Flies seed's run on con with the recorder in front of it, into a new
// flight file at path (no sync after each line: nothing here outlives a
// power cut). beforeRun, when given, sees the Sim before it flies (a pilot
// takes its seat there), afterRun after it ended.
Ending recordRun(Console& con, std::uint64_t seed, const std::filesystem::path& path,
                 const std::function<void(Sim&)>& beforeRun = {},
                 const std::function<void(const Sim&)>& afterRun = {});

// What a practice start recorded: how it ended and where the controls
// passed.
struct PracticeRecording {
  Ending ending;
  std::optional<HandOver> handOver;
};

// Flies seed's practice start on host the way `flightsim --start` does
// (the autopilot unseen to the point at the approach of freq, then host's
// keys), recorded into a new flight file at path from the hand-over on.
PracticeRecording recordPracticeFlight(std::uint64_t seed, float freq,
                                       autopilot::PracticePoint point, FakeConsole& host,
                                       const std::filesystem::path& path);

// The flight file read back with its keys and answers; a failure of the
// calling test when it is refused.
Flight readBack(const std::filesystem::path& path);

// How a replay went.
struct Replayed {
  Ending ending;
  std::uint64_t passes = 0;  // the game's key reads
  std::optional<HandOver> handOver;
};

// Flies the flight again from its file on below (a console of the test,
// whose screen gives the cursor of the typed answers), as the replay does:
// a practice start's way to its point by the autopilot, then the file.
Replayed replayOn(const Flight& flight, FakeConsole& below,
                  ReplayConsole::After after = ReplayConsole::After::stop);

// The flight replayed from its file ends as its end line says, at its pass;
// a failure of the calling test when not (or when it has no end).
void expectReplaysToItsEnd(const Flight& flight);

}  // namespace flightsim::testing
