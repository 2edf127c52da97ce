#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "controls/KeySource.h"
#include "recorder/Flight.h"
#include "recorder/FlightEvents.h"

namespace flightsim {

// The keys and answers of a flight file, pass by pass, to its end line; a
// file cut short (no end line) flies to its last whole line. The keys are
// taken from the flight's events as the passes come, so that a flight of
// any length flies in the same memory.
class FileKeys final : public KeySource {
 public:
  // A flight read with its inputs; it must outlive this.
  explicit FileKeys(const Flight& flight);
  // A flight as its file summarizes it (read without its inputs) and its
  // events from the start of the file; both must outlive this.
  FileKeys(const Flight& flight, FlightEvents& events);
  FileKeys(const FileKeys&) = delete;
  FileKeys& operator=(const FileKeys&) = delete;

  bool flies(std::uint64_t pass, const ScreenModel&) override {
    return pass <= lastPass_ && events_->error().empty();
  }
  std::string key(std::uint64_t pass) override;
  SourceAnswer answer(std::uint64_t pass, std::string_view prompt) override;
  int stoppedBy(std::uint64_t pass) const override;

  // The last pass the file flies.
  std::uint64_t lastPass() const { return lastPass_; }
  // The file ends without its end line: the recording was cut short.
  bool cutShort() const { return !flight_.end; }
  // Why the file stopped being readable while it flew ("" while it reads).
  const std::string& readError() const { return events_->error(); }

 private:
  // Takes the events up to and including pass.
  void load(std::uint64_t pass);

  const Flight& flight_;
  std::optional<FlightEventsOf> own_;
  FlightEvents* events_;
  std::uint64_t lastPass_;
  // The first event not yet taken (valid until the next one is asked for).
  const FlightEvent* pending_ = nullptr;
  bool started_ = false;
  // The pass loaded, its key and its answer.
  std::uint64_t loaded_ = 0;
  char key_ = 0;
  bool hasAnswer_ = false;
  SourceAnswer answer_;
};

}  // namespace flightsim
