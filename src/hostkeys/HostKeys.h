#pragma once

#include <optional>
#include <span>
#include <vector>

#include "hostkeys/HostCards.h"
#include "hostkeys/KeyInput.h"
#include "state/Tables.h"
#include "terminal/ScreenModel.h"

namespace flightsim {

// What a key is to a typed answer; 0 when nothing (an arrow is no digit).
char answerByte(KeyEvent key);

// What the host's own keys need of a host: a card shown over the picture
// (or taken away), the next press while it is up, and the run stopped.
class CardHost {
 public:
  virtual ~CardHost() = default;
  // The card over the picture (nullptr: none), shown at once.
  virtual void showCard(const Card* card) = 0;
  // The next press while a card is up, waiting as long as it takes;
  // nothing once the run is stopped.
  virtual std::optional<KeyEvent> awaitPress() = 0;
  virtual void stopRun(int status) = 0;
  virtual bool runStopped() const = 0;
  // The time compression changed: the row under the picture shows it.
  virtual void compressionChanged() {}
};

// The host's own keys, which the game leaves unused: ? and F1 show the keys
// of the phase on screen, P pauses, Escape asks whether to quit, + and -
// change the time compression. They act in the order typed, as soon as no
// key for a pass is ahead of them; inside a typed-number prompt they are
// the prompt's. While a card is up no pass runs; taking it away shows the
// picture exactly as it was. The page's host keys; the terminal hosts keep
// their own in TerminalHostKeys.cpp (with a replay's keys and slow motion),
// which are to come here too.
class HostKeys {
 public:
  // Time compression runs a pass in the pace divided by 1, 2, 4 or 8.
  static constexpr int mostCompression = 8;

  HostKeys(CardHost& host, const ScreenModel& screen) : host_(host), screen_(screen) {}

  // The host's keys at the head of those waiting, until a key for a pass
  // (or none) is next. True when a card was up meanwhile (its time is not
  // the pass's).
  bool serve(KeyInput& input);

  int compression() const { return compression_; }
  // The approaches the flight's key card lists.
  void setApproaches(std::span<const NavStation> approaches) {
    approaches_.assign(approaches.begin(), approaches.end());
  }

 private:
  void showKeyCard();
  void pauseRun();
  // True when the player quits.
  bool askToQuit();
  void setCompression(int factor);

  CardHost& host_;
  const ScreenModel& screen_;
  int compression_ = 1;
  std::vector<NavStation> approaches_;
};

}  // namespace flightsim
