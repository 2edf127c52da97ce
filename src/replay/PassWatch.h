#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/Console.h"

namespace flightsim {

// A console in front of another that calls look at each key read, before
// the console below reads the key and shows the frame: what look sets there
// (the row under the picture) shows with the picture the pass before drew.
// Under a ReplayConsole it sees the passes the player flies (and watched
// parts), none of an unseen part's. Everything else passes through
// unchanged, so the game's bytes are the same watched or not.
class PassWatch final : public Console {
 public:
  PassWatch(Console& below, std::function<void()> look) : below_(below), look_(std::move(look)) {}

  void write(std::string_view bytes) override { below_.write(bytes); }
  std::string readKey() override {
    look_();
    return below_.readKey();
  }
  std::optional<TypedNumber> readNumber(std::string_view prompt, int maxChars) override {
    return below_.readNumber(prompt, maxChars);
  }
  void pause(int count) override { below_.pause(count); }
  void discardTypeAhead() override { below_.discardTypeAhead(); }
  int interruption() const override { return below_.interruption(); }

 private:
  Console& below_;
  std::function<void()> look_;
};

}  // namespace flightsim
