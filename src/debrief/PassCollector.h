#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "debrief/FlightMarks.h"
#include "debrief/PassSample.h"
#include "sim/Sim.h"
#include "state/Ending.h"

namespace flightsim::debrief {

// A console in front of another that keeps a sample of the run at every key
// read of the game, the moment the panel shows the pass's state. Everything
// is passed on unchanged, so the run is the same with or without it. It must
// be the console the game itself calls, so that its reads are the game's.
class PassCollector : public Console {
 public:
  explicit PassCollector(Console& inner, std::size_t expectedPasses = 4096);

  // The run to sample; the Sim is built on this console, so it comes later.
  void attach(const Sim& sim) { sim_ = &sim; }

  void write(std::string_view bytes) override { inner_.write(bytes); }
  std::string readKey() override;
  std::optional<TypedNumber> readNumber(std::string_view prompt, int maxChars) override {
    return inner_.readNumber(prompt, maxChars);
  }
  void pause(int count) override { inner_.pause(count); }
  void discardTypeAhead() override { inner_.discardTypeAhead(); }
  int interruption() const override { return inner_.interruption(); }

  // Key reads so far.
  int passes() const { return reads_; }
  const FlightRecord& record() const { return record_; }

  // Takes the state the run ended with and hands over the record.
  FlightRecord finish(const Ending& ending);

 private:
  void noteCapture(const PassSample& s);

  Console& inner_;
  const Sim* sim_ = nullptr;
  int reads_ = 0;
  FlightRecord record_;
  MarkFinder marks_;
};

// Which phase the run is in, as the game says it; the flight is on the
// approach once it is captured.
PassPhase phaseOf(const Sim& sim);

// A sample of the run's state now, numbered pass.
PassSample takeSample(const Sim& sim, int pass);

}  // namespace flightsim::debrief
