#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "controls/KeySource.h"
#include "recorder/Flight.h"
#include "replay/FileKeys.h"

namespace flightsim {

// The demo flown again from its start: the keys and answers it recorded,
// for the passes it flew, then the autopilot's own as it flies on. The
// autopilot looks at every pass's picture and gives its key all the same,
// so that, being deterministic given the pictures, it is in the state it
// had when it flew on from the last pass recorded; the recorded keys are
// what the game gets.
class DemoKeys final : public KeySource {
 public:
  // recorded: the demo's keys and answers of the passes before
  // `recordedBefore`; pilot: the autopilot, fresh. Both must outlive this.
  DemoKeys(const Flight& recorded, std::uint64_t recordedBefore, KeySource& pilot)
      : file_(recorded), recordedBefore_(recordedBefore), pilot_(pilot) {}
  DemoKeys(const DemoKeys&) = delete;
  DemoKeys& operator=(const DemoKeys&) = delete;

  bool flies(std::uint64_t pass, const ScreenModel& picture) override {
    return pilot_.flies(pass, picture);
  }
  std::string key(std::uint64_t pass) override;
  SourceAnswer answer(std::uint64_t pass, std::string_view prompt) override;
  int stoppedBy(std::uint64_t pass) const override { return pilot_.stoppedBy(pass); }
  bool watched() const override { return true; }

  // The first recorded pass at which the autopilot would have typed
  // otherwise than recorded (0: none), so that it may fly on otherwise than
  // it would have.
  std::uint64_t strayedAt() const { return strayedAt_; }

 private:
  void stray(std::uint64_t pass) {
    if (strayedAt_ == 0) strayedAt_ = pass;
  }

  FileKeys file_;
  std::uint64_t recordedBefore_;
  KeySource& pilot_;
  std::uint64_t strayedAt_ = 0;
};

}  // namespace flightsim
