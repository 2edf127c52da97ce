#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "terminal/ScreenModel.h"

namespace flightsim {

// A console with no terminal: what is written goes to an emulated screen
// only, no key is ever typed, no prompt answered, and nothing waits. A
// flight re-flown from a file runs on it at full speed.
class QuietConsole final : public Console {
 public:
  void write(std::string_view bytes) override { screen_.feed(bytes); }
  std::string readKey() override { return {}; }
  std::optional<TypedNumber> readNumber(std::string_view, int) override { return std::nullopt; }
  void pause(int) override {}

  const ScreenModel& screen() const { return screen_; }

 private:
  ScreenModel screen_;
};

}  // namespace flightsim
