#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/LineInput.h"
#include "hostkeys/HostCards.h"
#include "hostkeys/KeyInput.h"
#include "state/Tables.h"
#include "terminal/ScreenModel.h"

namespace flightsim {

// What a key is to a typed answer; 0 when nothing (an arrow is no digit).
char answerByte(KeyEvent key);

// The answer keys waiting in input, typed into line in order, each echo
// handed to write: the status once the answer is done or cancelled,
// nothing while it is still being typed.
std::optional<LineInput::Status> typeWaitingAnswer(
    KeyInput& input, LineInput& line, const std::function<void(std::string_view)>& write);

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
  // The time compression or the slow motion changed (hint() with it): the
  // row under the picture shows it.
  virtual void compressionChanged() {}
};

// The host's own keys, which the game leaves unused: ? and F1 show the keys
// of the phase on screen, P pauses, Escape asks whether to quit, + and -
// change the time compression. They act in the order typed, as soon as no
// key for a pass is ahead of them; inside a typed-number prompt they are
// the prompt's. While a card is up no pass runs; taking it away shows the
// picture exactly as it was. Every host has them from here: the terminal
// hosts and the page.
//
// A replay's own keys (, . < > [ ]), which the game leaves unused in both
// phases, are the host's too while useReplayKeys is on: kept in the order
// typed for takeReplayKey(), and serving stops at the first one, so that
// the pass waiting for its period can end at once. In a replay - goes on
// below x1, to slow motion of x1/2 and x1/4. A game key typed in a
// replay's pause ends it and is the key of the pass on screen, which takes
// it at once; out of a replay only P and Escape act in the pause.
class HostKeys {
 public:
  // Time compression runs a pass in the pace divided by 1, 2, 4 or 8.
  static constexpr int mostCompression = 8;
  // A replay's slow motion: down to a quarter of the pace.
  static constexpr int mostSlowdown = 4;

  HostKeys(CardHost& host, const ScreenModel& screen);

  // The host's keys at the head of those waiting, until a key for a pass
  // (or none, or a replay key) is next. A pause asked for with
  // pauseAtNextPass comes first. True when a card was up meanwhile (its
  // time is not the pass's).
  bool serve(KeyInput& input);

  int compression() const { return compression_; }
  // 1, 2 or 4: a pass lasts the pace times this (only in a replay).
  int slowdown() const { return slowdown_; }
  // The real time of a pass of the given pace.
  template <class Duration>
  Duration period(Duration pace) const {
    return pace * slowdown_ / compression_;
  }
  // The approaches the flight's key card lists.
  void setApproaches(std::span<const NavStation> approaches) {
    approaches_.assign(approaches.begin(), approaches.end());
  }

  // Off, the replay's keys are the game's again, the ones kept go and the
  // slow motion ends; the time compression stays.
  void useReplayKeys(bool on);
  bool replayKeys() const { return replay_; }
  std::optional<char> takeReplayKey();
  // A replay key is kept: the pass ends with no key of the game's.
  bool replayKeyWaiting() const { return !replayTyped_.empty(); }
  // The next serve pauses first (the pause card up), as P does; a replay
  // key typed in that pause ends it and the serve after pauses again.
  void pauseAtNextPass() { pauseNext_ = true; }
  // The pass on screen ends now, without the rest of its period: a replay
  // key is kept, or the game's key typed in a replay's pause waits at the
  // head of the input (the pass's key, as if typed unpaused).
  bool passEnds(const KeyInput& input) const {
    return replayKeyWaiting() || input.putBackWaiting();
  }

  // Text for the row under the picture, before the host's keys.
  void setCaption(std::string_view text);
  // The row under the picture: the caption and the host's keys with the
  // time compression, or in a replay the caption, the time compression and
  // the key card's key; 80 columns.
  const std::string& hint() const { return hint_; }

 private:
  void showKeyCard();
  void pauseRun(KeyInput& input);
  // True when the player quits.
  bool askToQuit();
  // + and -: one step faster or slower.
  void stepCompression(bool faster);
  void makeHint();

  CardHost& host_;
  const ScreenModel& screen_;
  int compression_ = 1;
  int slowdown_ = 1;
  bool replay_ = false;
  bool pauseNext_ = false;
  std::vector<char> replayTyped_;
  std::vector<NavStation> approaches_;
  std::string caption_;
  std::string hint_;
};

}  // namespace flightsim
