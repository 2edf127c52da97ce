#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/Console.h"
#include "terminal/ScreenModel.h"

namespace flightsim::testing {

// A console for tests: the emulated screen, scripted keys and typed answers,
// and the bytes written.
class FakeConsole : public Console {
 public:
  void write(std::string_view bytes) override;
  std::string readKey() override;
  std::optional<TypedNumber> readNumber(std::string_view prompt, int maxChars) override;
  void pause(int count) override {
    pauses.push_back(count);
    pauseScreens.push_back(screen);
  }
  void discardTypeAhead() override { ++discards; }
  int interruption() const override { return interruptWith; }

  ScreenModel screen;
  std::string bytes;
  bool captureBytes = true;

  // Keys handed out one per read; when none is queued, keySource (if set)
  // is asked, else no key.
  std::deque<std::string> keys;
  std::function<std::string()> keySource;
  int reads = 0;
  // Reads beyond this many interrupt the run (status 124), so that a run
  // that would never end fails instead of hanging; 0 for no limit.
  int maxReads = 0;

  // Each answer is the keystrokes typed at one prompt ('\r' Enter, 27
  // Escape, 127 Backspace). Running out of keystrokes cancels.
  std::deque<std::string> answers;
  std::vector<std::string> prompts;
  std::vector<int> promptMaxChars;

  std::vector<int> pauses;
  // The screen as it stood at each pause.
  std::vector<ScreenModel> pauseScreens;
  int discards = 0;
  int interruptWith = 0;
};

}  // namespace flightsim::testing
