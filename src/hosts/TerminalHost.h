#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "hostkeys/HostCards.h"
#include "hostkeys/HostKeys.h"
#include "hostkeys/KeyInput.h"
#include "hostkeys/ReplayHost.h"
#include "hosts/SignalWatch.h"
#include "state/ExitStatus.h"
#include "terminal/ScreenModel.h"

namespace flightsim {

// What both terminal hosts share: the emulated screen, keys decoded from the
// terminal, the pacing of passes at the key read, pauses, number entry and
// the signals that stop, suspend or resize the run. Nothing here spins:
// every wait is a poll() on the keyboard and the signal pipe.
//
// The host's own keys (hostkeys/HostKeys.h), which the game leaves unused,
// act here and never reach the game: ? and F1 show the keys of the phase on
// screen, P pauses, Escape asks whether to quit, + and - change the time
// compression. They act in the order typed, as soon as no key for a pass
// is ahead of them; inside a typed-number prompt they are the prompt's.
// While a card is up no pass runs and the pass's period stands still with
// the simulated clock; taking the card away shows the picture exactly as
// it was. What is the terminal's own here is the waiting for a press and
// the showing of a card.
class TerminalHost : public Console, public ReplayHost, private CardHost {
 public:
  using Clock = std::chrono::steady_clock;

  // Time compression runs a pass in the pace divided by 1, 2, 4 or 8.
  static constexpr int mostCompression = HostKeys::mostCompression;
  // A replay's slow motion: down to a quarter of the pace.
  static constexpr int mostSlowdown = HostKeys::mostSlowdown;

  // keyFd: where keys come from (-1: none). pace: seconds per pass, 0 for
  // back to back passes and no pauses.
  TerminalHost(int keyFd, double pace);

  void write(std::string_view bytes) override;
  // Only ever one of the game's keys, or "".
  std::string readKey() override;
  std::optional<TypedNumber> readNumber(std::string_view prompt, int maxChars) override;
  // The briefing's pauses keep their length whatever the time compression.
  void pause(int count) override;
  void discardTypeAhead() override;
  int interruption() const override { return interruption_; }

  const ScreenModel& screen() const { return screen_; }

  // Text for the row under the picture, before the host's keys, where the
  // terminal has such a row; shown from the next update on.
  void setCaption(std::string_view text) override;
  int timeCompression() const { return keys_.compression(); }
  // A replay's own keys (, . < > [ ]), which the game leaves unused in both
  // phases: on, they act here, are kept for takeReplayKey() in the order
  // typed and never reach the game; a pass waiting for its period ends at
  // once when one comes; the time compression goes down to x1/4, and the
  // row under the picture is the caption, the time compression and the
  // key card's key.
  void useReplayKeys(bool on) override { keys_.useReplayKeys(on); }
  std::optional<char> takeReplayKey() override { return keys_.takeReplayKey(); }
  // The next key read pauses first (the pause card up), as P does; a
  // replay key typed in that pause ends it and the one after pauses again.
  void pauseAtNextPass() override { keys_.pauseAtNextPass(); }
  // The approaches the flight's key card lists.
  void setApproaches(std::span<const NavStation> approaches) { keys_.setApproaches(approaches); }

  // Gives the terminal back as it was. After a report the final screen
  // stays readable. Further calls do nothing.
  virtual void close(bool afterReport) = 0;

 protected:
  // What becomes of the keys typed meanwhile: kept in order, or dropped.
  enum class Feed { keys, drop };

  // One terminal update; waits (through waitOnce) while it cannot be shown.
  // Draws card() over the picture when one is up.
  virtual void present() = 0;
  // The bytes the game writes, after the screen has taken them.
  virtual void forward(std::string_view) {}
  // Shell modes back before a stop, and ours again after it. enterTerminal
  // must arrange a full redraw.
  virtual void leaveTerminal() = 0;
  virtual void enterTerminal() = 0;
  virtual void resized() {}
  // A card went up, or away (card() is then nullptr); present() follows.
  virtual void cardChanged() {}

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
  // The card over the picture, nullptr when none is up.
  const Card* card() const { return card_ ? &*card_ : nullptr; }
  // The row under the picture: the caption and the host's keys.
  const std::string& hint() const { return keys_.hint(); }

  ScreenModel screen_;
  SignalWatch signals_;

 private:
  void show();
  void handleSignal(int sig);
  void readInput(Feed feed);
  Clock::duration period() const;

  // The host's keys at the head of those waiting, until a key for a pass
  // (or none) is next. Returns how long cards were up meanwhile.
  Clock::duration serveHostKeys();

  // CardHost.
  void showCard(const Card* card) override;
  std::optional<KeyEvent> awaitPress() override;
  void stopRun(int status) override { stop(status); }
  bool runStopped() const override { return stopped(); }
  void compressionChanged() override { show(); }

  int keyFd_;
  Clock::duration pace_;
  bool paced_;
  int pauseDivisor_;  // 1 but in the project's tests
  Clock::time_point lastPass_;
  KeyInput input_;
  bool presenting_ = false;
  bool ignoreContinue_ = false;
  int interruption_ = 0;
  std::optional<Card> card_;
  HostKeys keys_;
};

}  // namespace flightsim
