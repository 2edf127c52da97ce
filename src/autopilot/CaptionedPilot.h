#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "autopilot/Approaches.h"
#include "autopilot/PilotKeys.h"
#include "controls/KeySource.h"

namespace flightsim::autopilot {

// The demo's pilot: the autopilot's keys, each told on the row under the
// picture as it acts ("DEMO F FULL THRUST  ANY KEY TAKES OVER"), the leg
// flown between them. tell gets the row's new text when it changes.
class CaptionedPilot final : public KeySource {
 public:
  // A key stays on the row for a few passes, so that it can be read, unless
  // the next key comes sooner; then the leg shows again.
  static constexpr int passesAKeyShows = 3;

  CaptionedPilot(PilotKeys& pilot, std::function<void(const std::string&)> tell)
      : pilot_(pilot), tell_(std::move(tell)) {}

  bool flies(std::uint64_t pass, const ScreenModel& picture) override;
  std::string key(std::uint64_t pass) override;
  SourceAnswer answer(std::uint64_t pass, std::string_view prompt) override {
    return pilot_.answer(pass, prompt);
  }
  int stoppedBy(std::uint64_t pass) const override { return pilot_.stoppedBy(pass); }
  bool watched() const override { return true; }

  // What the row shows before the first pass.
  void begin();

 private:
  void tell(const std::string& what);

  PilotKeys& pilot_;
  std::function<void(const std::string&)> tell_;
  const ScreenModel* picture_ = nullptr;
  int shownFor_ = passesAKeyShows;
  std::string told_;
};

}  // namespace flightsim::autopilot
