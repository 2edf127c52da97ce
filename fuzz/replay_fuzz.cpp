// Arbitrary events behind a good header, flown as a replay: any flight file
// the reader takes flies without a crash, to an end, pass for pass the same
// with the pass collector in front; from the briefing, a demo or a practice
// start (the autopilot's way to the point first).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "debrief/PassCollector.h"
#include "program/Program.h"
#include "recorder/FlightReader.h"
#include "replay/FlightParts.h"
#include "replay/QuietConsole.h"
#include "replay/ReplayConsole.h"
#include "sim/Sim.h"
#include "state/RandomSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace flightsim;
  if (size < 1) return 0;
  std::string text = "flightsim-flight 2\nprogram 1.0.0\nseed ";
  text += std::to_string(data[0]);
  // The seed's byte also picks the start.
  static const char* const starts[] = {"briefing", "final 112.8", "gate 115.9", "demo 112.8"};
  text += "\npace 0\nstart ";
  text += starts[data[0] % 4];
  text += '\n';
  text.append(reinterpret_cast<const char*>(data + 1), size - 1);
  // As the replay reads a file: checked whole without its inputs, then its
  // keys streamed as they are flown.
  ReadOptions options;
  options.keepInputs = false;
  const ReadResult r = readFlightText(text, "fuzz", options);
  // Long flights take long to fly, not to check: keep the runs short.
  if (!r.flight || r.flight->lastPass > 3000) return 0;
  FlightStream events(text, "fuzz", options);
  FlightParts parts(*r.flight, events);
  QuietConsole quiet;
  ReplayConsole replay(quiet, quiet.screen(), ReplayConsole::After::stop);
  parts.addTo(replay);
  debrief::PassCollector collector(replay);
  SeededRandom random(data[0]);
  Sim sim(collector, random);
  collector.attach(sim);
  const Ending ending = runProgram(sim);
  const debrief::FlightRecord record = collector.finish(ending);
  const std::uint64_t pilots = parts.pilot() ? parts.pilot()->passes() : 0;
  if (replay.pass() > std::max(parts.file().lastPass(), pilots) + 1) std::abort();
  if (record.passes.size() != replay.pass()) std::abort();
  if (!parts.file().readError().empty()) std::abort();
  return 0;
}
