#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "hostkeys/KeyDecoder.h"
#include "hostkeys/KeyRing.h"

namespace flightsim {

// The keys typed at the terminal on their way to the game: decoded from the
// bytes, timed, and kept in the order typed until a pass or a prompt takes
// them. The time comes in with the bytes, so nothing here waits or reads a
// clock.
//
// Escape wait: a lone ESC waits escapeWait for the rest of a sequence before
// it counts as the Escape key. An arrow whose bytes a slow link delivers
// apart is still the arrow within that wait, and dropped whole after it.
//
// Held keys: the same key again within repeatGap of the one before is the
// keyboard repeating a held key, and joins the press still waiting. A pass
// takes the press with its repeats, so a held key acts at most once a pass
// and stops within a pass of its release; presses further apart each count.
// A prompt takes every byte, repeats too. Which keys are whose (the game's,
// the host's own, a prompt's) is for the host to say.
class KeyInput {
 public:
  using Clock = std::chrono::steady_clock;

  // Long enough for the bytes of one key to cross a slow remote link, short
  // enough that Escape on its own still answers at once.
  static constexpr std::chrono::milliseconds escapeWait{300};
  // Keyboards repeat a held key every 30 to 90 ms; pressing a key again by
  // hand takes longer.
  static constexpr std::chrono::milliseconds repeatGap{100};

  // Bytes read at `at`. Unless keep, their keys are dropped; they are
  // decoded all the same, so that no sequence is cut.
  void feed(const std::uint8_t* bytes, std::size_t count, Clock::time_point at, bool keep);

  // When a sequence begun stops waiting for its rest (max() when none is).
  Clock::time_point expiry() const;
  // Ends that wait once now is past it.
  void expire(Clock::time_point now, bool keep);

  // The oldest key waiting, without taking it.
  std::optional<KeyEvent> next() const;
  // The oldest key waiting, with its repeats: one press, as a pass takes it.
  std::optional<KeyEvent> takePress();
  // The next key for a typed answer: every key, each repeat on its own.
  std::optional<KeyEvent> takeAnswerKey();

  // A press taken out of turn goes back to the head, before the keys typed
  // after it; no repeat joins it. putBackWaiting() says so until it is taken.
  void putBack(KeyEvent key);
  bool putBackWaiting() const { return !runs_.empty() && runs_.front().putBack; }

  // A key already decoded (the page's), typed at `at`: it joins the press
  // waiting as a repeat does.
  void push(KeyEvent key, Clock::time_point at);

  // Drops the keys waiting, and the sequence begun with whatever still
  // comes of it.
  void discard();

  std::size_t waiting() const { return runs_.size(); }

 private:
  // One key pressed, and the times the keyboard repeated it since.
  struct Press {
    KeyEvent key;
    std::uint16_t count = 0;
    Clock::time_point last;
    bool putBack = false;
  };

  KeyDecoder decoder_;
  KeyRing<Press, 64> runs_;
  Clock::time_point lastByte_{};
};

}  // namespace flightsim
