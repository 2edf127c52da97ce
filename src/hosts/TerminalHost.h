#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "hosts/KeyInput.h"
#include "hosts/SignalWatch.h"
#include "terminal/ScreenModel.h"

namespace flightsim {

// What both terminal hosts share: the emulated screen, keys decoded from the
// terminal, the pacing of passes at the key read, pauses, number entry and
// the signals that stop, suspend or resize the run. Nothing here spins:
// every wait is a poll() on the keyboard and the signal pipe.
class TerminalHost : public Console {
 public:
  using Clock = std::chrono::steady_clock;

  // keyFd: where keys come from (-1: none). pace: seconds per pass, 0 for
  // back to back passes and no pauses.
  TerminalHost(int keyFd, double pace);

  void write(std::string_view bytes) override;
  std::string readKey() override;
  std::optional<float> readNumber(std::string_view prompt, int maxChars) override;
  void pause(int count) override;
  void discardTypeAhead() override;
  int interruption() const override { return interruption_; }

  const ScreenModel& screen() const { return screen_; }

  // Gives the terminal back as it was. After a report the final screen
  // stays readable. Further calls do nothing.
  virtual void close(bool afterReport) = 0;

 protected:
  // What becomes of the keys typed meanwhile: kept in order, or dropped.
  enum class Feed { keys, drop };

  // One terminal update; waits (through waitOnce) while it cannot be shown.
  virtual void present() = 0;
  // The bytes the game writes, after the screen has taken them.
  virtual void forward(std::string_view) {}
  // Shell modes back before a stop, and ours again after it. enterTerminal
  // must arrange a full redraw.
  virtual void leaveTerminal() = 0;
  virtual void enterTerminal() = 0;
  virtual void resized() {}

  // One round of waiting for keys and signals, until deadline at the latest
  // (Clock::time_point::max() waits for either).
  void waitOnce(Clock::time_point deadline, Feed feed);
  // Acts on the signals that have come in, without waiting.
  void takeSignals();

  void stop(int status) {
    if (interruption_ == 0) interruption_ = status;
  }
  bool stopped() const { return interruption_ != 0; }

  int keyFd() const { return keyFd_; }

  ScreenModel screen_;
  SignalWatch signals_;

 private:
  void show();
  void handleSignal(int sig);
  void readInput(Feed feed);

  int keyFd_;
  Clock::duration pace_;
  bool paced_;
  Clock::time_point lastPass_;
  KeyInput input_;
  bool presenting_ = false;
  bool ignoreContinue_ = false;
  int interruption_ = 0;
};

}  // namespace flightsim
