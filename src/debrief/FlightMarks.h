#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "console/Console.h"
#include "debrief/PassSample.h"
#include "sim/Sim.h"

namespace flightsim::debrief {

// Finds the marks from the run's state at each key read of the game, the
// moment the panel shows the pass: a mark belongs to the first pass whose
// picture shows it.
class MarkFinder {
 public:
  void see(const Sim& sim, std::int32_t pass);
  const std::vector<MarkedPass>& marks() const { return marks_; }

 private:
  void mark(std::int32_t pass, FlightMark m) { marks_.push_back({pass, m}); }
  bool has(FlightMark m) const;

  std::vector<MarkedPass> marks_;
  std::optional<float> tuned_;
};

// A console in front of another that finds the marks of the run it carries;
// everything is passed on unchanged. It must be the console the game calls.
class MarkCollector : public Console {
 public:
  explicit MarkCollector(Console& inner) : inner_(inner) {}
  void attach(const Sim& sim) { sim_ = &sim; }

  void write(std::string_view bytes) override { inner_.write(bytes); }
  std::string readKey() override;
  std::optional<TypedNumber> readNumber(std::string_view prompt, int maxChars) override {
    return inner_.readNumber(prompt, maxChars);
  }
  void pause(int count) override { inner_.pause(count); }
  void discardTypeAhead() override { inner_.discardTypeAhead(); }
  int interruption() const override { return inner_.interruption(); }

  // The marks of the passes read so far.
  const std::vector<MarkedPass>& marks() const { return finder_.marks(); }
  // After the run: the state it ended with may hold the last mark (stopped).
  const std::vector<MarkedPass>& finish();

 private:
  Console& inner_;
  const Sim* sim_ = nullptr;
  std::int32_t reads_ = 0;
  MarkFinder finder_;
};

}  // namespace flightsim::debrief
